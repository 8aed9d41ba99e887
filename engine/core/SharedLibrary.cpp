#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const std::string& fileName)
{
    // Local: its symbols resolve only the lookups made here, never another library's.
    m_handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_problem = why ? why : fileName + " could not be opened";
    }
}

void* SharedLibrary::Address(const char* name)
{
    if (!m_handle) return nullptr;
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address && m_problem.empty()) m_problem = std::string("it has no function ") + name;
    return address;
}
