#pragma once
// Internal to the gfx module: the GL headers and the little GL state that textures and
// the renderer share, so that a bind made for an upload is not mistaken for the one a
// batch needs.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine::gl {

// Binds a 2-D texture to unit 0 unless it is bound already; counts real binds.
void bindTexture(GLuint name);
// Deletes a texture and forgets it if it was the bound one.
void deleteTexture(GLuint name);
// The binding GL has now, as far as the module knows.
GLuint boundTexture();

// Whether a GL context is current on this thread.
bool hasContext();
// Changes whenever a RenderContext is made: GL names made before belong to a context
// that may be gone, so holders of GL objects compare it to know they are stale.
unsigned contextGeneration();
void newContextGeneration();

// Logs and clears pending GL errors; true when there was none.
bool checkErrors(const char* what);

}  // namespace engine::gl
