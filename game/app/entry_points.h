#pragma once
// Entry points the module exports for the host activity class, named by the host
// platform's native-method rule from the host package path "org/gloamveil/app", the
// class AppActivity and the method name. Each takes the host's environment and caller
// (unused here) and returns nothing.

#if defined(__GNUC__)
#define GV_EXPORT __attribute__((visibility("default")))
#else
#define GV_EXPORT
#endif

extern "C" {

// Reserved by the host; they do nothing, so any thread may call them.
GV_EXPORT void Java_org_gloamveil_app_AppActivity_getvalueFB(void* env, void* caller);
GV_EXPORT void Java_org_gloamveil_app_AppActivity_getvalueAdmob(void* env, void* caller);

// The host reports that a rewarded video was watched to the end: sets isVideoWatch,
// which the mini-game hub checks and clears. Call it on the game's main thread (the
// frame loop's thread), as every other call into the game.
GV_EXPORT void Java_org_gloamveil_app_AppActivity_rewardVideoWatched(void* env, void* caller);

}
