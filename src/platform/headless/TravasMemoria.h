// Update locks held in memory, by this process or by others that tests stand in for.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Travas.h"
#include "platform/headless/ArquivosMemoria.h"

namespace plataforma {

class TravasMemoria : public Travas {
public:
    // The lock files lie in this file system.
    explicit TravasMemoria(ArquivosMemoria& arquivos) : arquivos_(arquivos) {}
    TravasMemoria(const TravasMemoria&) = delete;
    TravasMemoria& operator=(const TravasMemoria&) = delete;

    // Locks held, with what their holders last recorded. A lock whose path is a folder, a link
    // or a file with a second name, or whose folder is missing or read-only, cannot be used. A
    // file left at the path by a power cut is taken over and goes with its holder.
    std::map<std::wstring, Andamento> travas;
    std::vector<Andamento> anotacoes;      // every record this process's holders wrote
    std::function<void()> aoTentarTravar;  // what other processes do just before each attempt

    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;

protected:
    friend class TravaMemoria;
    ArquivosMemoria& arquivos_;
};

}  // namespace plataforma
