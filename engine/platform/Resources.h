#pragma once
// Packaged resources: read-only text assets shipped with the game, addressed by a path without
// extension under one root folder ("Config/GoogleSdkLocalConfig" -> <root>/Config/...json).
// A missing resource is an absent value, never an error.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::string root);

    // Where the packaged resources are when the app was not told. The first existing folder of:
    //   1. $KELVADO_ASSETS (a Resources folder itself);
    //   2. relative to the running executable (/proc/self/exe), for an installed tree and the
    //      build tree: <exe>/../share/kelvado-puzzle/Resources, <exe>/assets/Resources,
    //      <exe>/../assets/Resources, <exe>/../../assets/Resources;
    //   3. <source tree>/assets/Resources, fixed when the engine was built.
    // When none exists, the last candidate is returned (every load then reports absent).
    static std::string DefaultRoot();

    const std::string& Root() const { return _root; }

    // The text of the first of <path>.json, <path>.txt, <path> that is a regular file. Absent
    // when there is none. Paths that are empty, absolute or contain ".." are refused (absent,
    // with an error line); so is a file that exists but cannot be read.
    std::optional<std::string> LoadText(std::string_view path) const;

    // The file LoadText would read, or absent.
    std::optional<std::string> FindTextFile(std::string_view path) const;

private:
    std::string _root;
};

}  // namespace engine
