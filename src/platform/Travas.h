// The update lock that lets one launcher of a machine copy a module while the others wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace plataforma {

// How far a copy has come, as its copier records it for others: 0 of 0 before it starts.
struct AndamentoDaCopia {
    std::uint64_t copiados = 0, total = 0;
    bool operator==(const AndamentoDaCopia&) const = default;
};

// A held update lock of a local file: while it lives, no other process of the machine gets
// the same lock. It is given up when the owner is destroyed, or when the process ends.
class TravaDeArquivo {
public:
    virtual ~TravaDeArquivo() = default;
    // Records how far the holder's copy has come, for those who wait to read; a record that
    // cannot be written is left out.
    virtual void Anotar(AndamentoDaCopia andamento) = 0;
};

// What one attempt to take an update lock found.
struct TentativaDeTrava {
    enum class Situacao {
        Obtida,        // trava holds it
        Ocupada,       // another holds it; andamento is what it last recorded
        Inutilizavel,  // it cannot be taken at all (a folder in its place, no rights)
    };
    Situacao situacao = Situacao::Inutilizavel;
    std::unique_ptr<TravaDeArquivo> trava;
    AndamentoDaCopia andamento;
};

// Watches the folder of an update lock for a file's name coming or going there: most often
// the lock's own file, gone with its holder.
class VigiaDeTrava {
public:
    virtual ~VigiaDeTrava() = default;
    // Returns once a name in the folder has changed since the watch began or since the last
    // return, or once duracao has passed. Where the folder tells nothing of its changes (some
    // network shares), it only lets duracao pass.
    virtual void Aguardar(std::chrono::milliseconds duracao) = 0;
};

class Travas {
public:
    // Tries once, without waiting for a holder, to take the update lock that the file
    // caminhoDaTrava stands for. A lock file that nobody holds (left by a power cut) is taken
    // over; the file goes away when its holder lets it go or ends.
    virtual TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) = 0;
    // Starts to watch the folder of the lock file caminhoDaTrava, so that a launcher that
    // waits for the lock wakes when its holder lets go, not at its next look. Never fails.
    virtual std::unique_ptr<VigiaDeTrava> VigiarTrava(const std::wstring& caminhoDaTrava) = 0;

protected:
    ~Travas() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
