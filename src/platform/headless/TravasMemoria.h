// Update locks held in memory, by this process or by others that tests stand in for.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Travas.h"
#include "platform/headless/ArquivosMemoria.h"
#include "platform/headless/TempoMemoria.h"

namespace plataforma {

class TravasMemoria : public Travas {
public:
    // The lock files lie in this file system; a watch waits on this clock.
    TravasMemoria(ArquivosMemoria& arquivos, TempoMemoria& tempo) : arquivos_(arquivos), tempo_(tempo) {}
    TravasMemoria(const TravasMemoria&) = delete;
    TravasMemoria& operator=(const TravasMemoria&) = delete;

    // Locks held, with what their holders last recorded. A lock whose path is a folder, a link
    // or a file with a second name, or whose folder is missing or read-only, cannot be used. A
    // file left at the path by a power cut is taken over and goes with its holder.
    std::map<std::wstring, AndamentoDaCopia> travas;
    std::vector<AndamentoDaCopia> anotacoes;      // every record this process's holders wrote
    std::function<void()> aoTentarTravar;  // what other processes do just before each attempt

    TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) override;
    std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) override;

protected:
    friend class TravaMemoria;
    friend class VigiaMemoria;
    ArquivosMemoria& arquivos_;
    TempoMemoria& tempo_;
};

}  // namespace plataforma
