// A whole in-memory system, one fake per service, for tests that run code taking every
// service: they arrange and read each fake through this object (sistema.Criar, sistema.eventos)
// and pass it where the bundle (Servicos) or one service is taken. A test that changes one
// service's answers puts its own fake of that service in place with Usar, for the bundle.
#pragma once

#include <optional>
#include <type_traits>

#include "platform/Servicos.h"
#include "platform/headless/AmbienteMemoria.h"
#include "platform/headless/ArquivosMemoria.h"
#include "platform/headless/DescritoresDeSegurancaMemoria.h"
#include "platform/headless/PoliticasDoRegistroMemoria.h"
#include "platform/headless/ProcessosMemoria.h"
#include "platform/headless/RecursosDeVersaoMemoria.h"
#include "platform/headless/RegistroDeEventosMemoria.h"
#include "platform/headless/SaidasPadraoMemoria.h"
#include "platform/headless/SessaoMemoria.h"
#include "platform/headless/TempoMemoria.h"
#include "platform/headless/TravasMemoria.h"

namespace plataforma {

class SistemaMemoria : public TempoMemoria,
                       public ArquivosMemoria,
                       public TravasMemoria,
                       public DescritoresDeSegurancaMemoria,
                       public ProcessosMemoria,
                       public SaidasPadraoMemoria,
                       public AmbienteMemoria,
                       public SessaoMemoria,
                       public RegistroDeEventosMemoria,
                       public PoliticasDoRegistroMemoria,
                       public RecursosDeVersaoMemoria {
public:
    SistemaMemoria();
    SistemaMemoria(const SistemaMemoria&) = delete;
    SistemaMemoria& operator=(const SistemaMemoria&) = delete;

    // The services, one reference each, as the program's entry hands them down: each is this
    // object's fake unless Usar put another in place.
    operator const Servicos&() const { return *partes_; }

    // Puts servico in place of this object's fake of each service it implements, in the bundle
    // handed out from now on; it must outlive the calls made through it. Where one service is
    // taken on its own, pass the replacement itself.
    template <class Servico>
    void Usar(Servico& servico) {
        const Servicos partes = Trocar(*partes_, servico);
        partes_.emplace(partes);
    }

private:
    template <class Servico>
    static Servicos Trocar(const Servicos& p, Servico& s) {
        auto ou = [&s]<class Interface>(Interface& atual) -> Interface& {
            if constexpr (std::is_base_of_v<Interface, Servico>) return s;
            else return atual;
        };
        return {ou(p.arquivos),  ou(p.travas),  ou(p.descritores), ou(p.processos),
                ou(p.tempo),     ou(p.saidas),  ou(p.ambiente),    ou(p.sessao),
                ou(p.eventos),   ou(p.politicas), ou(p.versoes)};
    }

    std::optional<Servicos> partes_;
};

}  // namespace plataforma
