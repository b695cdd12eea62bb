#pragma once
#include <string>

namespace hideout {

// One linked GL program. Needs a current context for every call, the destructor included.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the driver's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned int id() const { return program_; }
    // Drops the name without freeing it (its context is gone).
    void Forget() { program_ = 0; }

private:
    unsigned int program_ = 0;
};

} // namespace hideout
