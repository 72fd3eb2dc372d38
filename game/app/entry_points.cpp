/*
 * Receives the host's callbacks; the finished video only leaves a flag behind.
 */
#include "app/entry_points.h"

#include "app/game_state.h"

void Java_org_gloamveil_app_AppActivity_getvalueFB(void*, void*) {}
void Java_org_gloamveil_app_AppActivity_getvalueAdmob(void*, void*) {}

void Java_org_gloamveil_app_AppActivity_rewardVideoWatched(void*, void*) { isVideoWatch = true; }
