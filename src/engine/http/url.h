#pragma once

#include <string>

namespace qel {

/// An absolute URL.
struct Url {
    std::string Text;    ///< With spaces and bytes beyond ASCII escaped, and without the fragment.
    std::string Origin;  ///< "scheme://host:port"

    /// Throws a Failure for what is no absolute URL.
    static Url Parse(const std::string& text);
};

}  // namespace qel
