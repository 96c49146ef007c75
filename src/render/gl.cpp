/*
 * Wraps OpenGL programs and object names so that their lifetime follows C++ ownership. A Program
 * compiles two sources, links them and owns the result; the Make functions return handles that
 * free their name through the Delete functions. BakeLayers draws with such pieces into a texture
 * array. A GL context must be current, also when a live handle is destroyed.
 */
#include "render/gl.h"

#include <string>

namespace render {

namespace {

GLuint Compile(GLenum kind, std::string_view source, std::string_view name) {
    GLuint s = glCreateShader(kind);
    // GLSL wants #version ahead of the code, so it is put in front here and `source` must not
    // carry its own.
    std::string text = "#version 330 core\n" + std::string(source);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw RenderError(std::string("shader '") + std::string(name) + "' (" +
                          (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + log);
    }
    return s;
}

}  // namespace

Program::Program(std::string_view vertex, std::string_view fragment, std::string_view name) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only flagged here; GL frees it once the program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the name is freed by hand.
        glDeleteProgram(id_);
        id_ = 0;
        throw RenderError(std::string("shader '") + std::string(name) + "' does not link: " + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
    // Without this test a self-move would delete the program and then zero its id.
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}

Buffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
VertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
Texture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}
Framebuffer MakeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}

// `program` must already be in use, as glUniform1i writes to the current one. The viewport stays
// at `size` afterwards, and only level 0 is drawn.
void BakeLayers(const Program& program, GLuint texture, int size, int layers,
                const char* layerUniform) {
    Framebuffer fbo = MakeFramebuffer();
    VertexArray vao = MakeVertexArray();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glViewport(0, 0, size, size);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // A core profile needs a bound vertex array even for three vertices that read no attributes.
    glBindVertexArray(vao.get());
    const GLint layerAt = program.Uniform(layerUniform);
    for (int layer = 0; layer < layers; ++layer) {
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0, layer);
        glUniform1i(layerAt, layer);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace render
