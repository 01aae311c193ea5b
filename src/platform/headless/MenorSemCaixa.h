// Orders names without regard to case, as the environment and the registry compare them.
#pragma once

#include <string>

namespace plataforma {

struct MenorSemCaixa {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

}  // namespace plataforma
