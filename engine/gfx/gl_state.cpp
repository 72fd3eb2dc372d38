#include "gfx/gl_state.h"

#include "base/log.h"
#include "gfx/counters.h"

namespace engine {

RenderCounters& renderCounters() {
    static RenderCounters counters;
    return counters;
}

namespace gl {
namespace {
GLuint bound = 0;
unsigned generation = 1;
}  // namespace

// Without a current context the GL dispatch answers every query with nothing.
bool hasContext() { return glGetString(GL_VERSION) != nullptr; }

unsigned contextGeneration() { return generation; }

void newContextGeneration() {
    ++generation;
    bound = 0;
}

void bindTexture(GLuint name) {
    if (name == bound) return;
    glBindTexture(GL_TEXTURE_2D, name);
    bound = name;
    ++renderCounters().textureBinds;
}

void deleteTexture(GLuint name) {
    if (name == bound) bound = 0;
    glDeleteTextures(1, &name);
}

GLuint boundTexture() { return bound; }

bool checkErrors(const char* what) {
    bool clean = true;
    // Bounded: without a context some drivers report an error forever.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        log::error("GL error 0x%04x in %s", e, what);
        clean = false;
    }
    return clean;
}

}  // namespace gl
}  // namespace engine
