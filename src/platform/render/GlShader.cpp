/*
 * Builds a GL program from two sources that GlFeatures first adapts to the context. Build compiles
 * both stages, links them and only then replaces the program held, so a failed build leaves the
 * earlier one usable. On failure the objects made on the way are deleted and the driver's log goes
 * to the caller, if it asked for it.
 */
#include "platform/render/GlShader.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/GlFeatures.h"

namespace hideout {

namespace {
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    // The extra zero byte keeps the text terminated whatever the driver writes.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum type, const char* written, std::string* error) {
    const std::string text = GlFeatures::ShaderSource(written);
    // Points into text, which must live until glShaderSource has copied it.
    const char* source = text.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

// GL gives -1 for a name that is not an active uniform, and glUniform calls ignore that location.
int GlShader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

} // namespace hideout
