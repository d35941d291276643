// The yardstick of the start-up benchmark: a program that makes a GL context, as the player does without a
// display, and draws one triangle into a picture of 1280 by 720.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl31.h>

#include <cstdio>

// Returns 0 when the triangle reached the picture, 1 when there is no context, and 2 when the
// pixel read back is wrong.
int main() {
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API)) return 1;
    // The context has neither a config nor a surface, so there is no default picture to draw into,
    // and the renderbuffer below serves as the target.
    const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, version);
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return 1;

    GLuint target = 0, picture = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glGenRenderbuffers(1, &picture);
    glBindRenderbuffer(GL_RENDERBUFFER, picture);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1280, 720);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture);
    glViewport(0, 0, 1280, 720);

    // The corners come from gl_VertexID, so no vertex buffer is needed. The long edge from (3, -1)
    // to (-1, 3) passes through (1, 1), so the one triangle covers the whole viewport.
    const char* sources[] = {"#version 310 es\nvoid main() { vec2 p[3] = vec2[](vec2(-1, -1), vec2(3, -1), "
                             "vec2(-1, 3)); gl_Position = vec4(p[gl_VertexID], 0, 1); }",
                             "#version 310 es\nout highp vec4 color; void main() { color = vec4(1, 0.5, 0, 1); }"};
    const GLuint program = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        const GLuint shader = glCreateShader(i == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        glShaderSource(shader, 1, &sources[i], nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    GLuint vertices = 0;
    glGenVertexArrays(1, &vertices);
    glBindVertexArray(vertices);
    glUseProgram(program);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4] = {};
    // Reading a pixel back waits for the drawing to finish, so the line "drawn" cannot come too
    // early.
    glReadPixels(640, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    std::puts("drawn");
    // Output to a pipe is buffered, and the benchmark times the arrival of this line.
    std::fflush(stdout);
    eglTerminate(display);
    return pixel[0] == 255 ? 0 : 2;
}
