#include "platform/process/screens_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// The folders that the executable's own library path names, in the order the
// loader searches them: its run path with $ORIGIN filled in, LD_LIBRARY_PATH
// and the system's folders. dlopen would search the path of the object that
// calls it, which is not the executable when a sanitizer's runtime stands
// in between.
std::vector<std::string> ExecutableLibraryFolders() {
    const std::unique_ptr<void, int (*)(void*)> self(dlopen(nullptr, RTLD_NOW), dlclose);
    Dl_serinfo size{};
    if (!self || dlinfo(self.get(), RTLD_DI_SERINFOSIZE, &size) != 0) return {};
    const auto storage = std::make_unique<std::max_align_t[]>(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.get());
    *info = size;
    if (dlinfo(self.get(), RTLD_DI_SERINFO, info) != 0) return {};
    std::vector<std::string> folders;
    for (unsigned int i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

// The module's file: a bare name in the first folder of the executable's
// library path that holds it, else as given (and dlopen tells what is wrong).
std::string ModulePath(const std::string& moduleFile) {
    if (moduleFile.find('/') != std::string::npos) return moduleFile;
    for (const std::string& folder : ExecutableLibraryFolders()) {
        const std::string path = folder + "/" + moduleFile;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return moduleFile;
}

bool screensLoaded = false;

}  // namespace

// Asked by the leak check of a sanitizer build (scripts/test-sanitizers.sh)
// at the program's end: not in a copy that has loaded its screens. GCC 12's
// check reads the thread-local blocks of libraries loaded after the start,
// Qt's here, at wrong addresses and fails in every such copy whose Qt
// threads still run at its end. The screens' code is checked in the widget
// tests, and the copies that run a split run's parts load no screens.
extern "C" int __lsan_is_turned_off() { return screensLoaded ? 1 : 0; }

int RunScreensModule(const std::string& moduleFile, int argc, char** argv) {
    // Every symbol at once: a module that does not fit the program fails here,
    // not in the middle of a screen.
    void* module = dlopen(ModulePath(moduleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "画面のモジュールを読み込めません: %s\n", dlerror());
        return 1;
    }
    screensLoaded = true;
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kScreensEntryName));
    if (entry == nullptr) {
        std::fprintf(stderr, "画面のモジュールに入口がありません: %s\n", moduleFile.c_str());
        return 1;
    }
    return entry(argc, argv);
}

}  // namespace platform
