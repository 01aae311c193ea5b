// The one place that turns a control's kind into its class.
#include "platform/win32/TiposDeControleWin32.h"

#include <stdexcept>
#include <utility>

namespace plataforma::win32 {

namespace {

template <typename Tipo>
std::unique_ptr<ControleWin32> Novo(FormularioWin32& formulario, DefControle& def,
                                    ControleWin32* pai, int id) {
    return std::make_unique<Tipo>(formulario, std::move(def), pai, id);
}

}  // namespace

std::unique_ptr<ControleWin32> NovoControle(FormularioWin32& formulario, DefControle def,
                                            ControleWin32* pai, int id) {
    switch (def.tipo) {
        case TipoControle::Painel: return Novo<PainelWin32>(formulario, def, pai, id);
        case TipoControle::Botao: return Novo<BotaoWin32>(formulario, def, pai, id);
        case TipoControle::Rotulo: return Novo<RotuloWin32>(formulario, def, pai, id);
        case TipoControle::Edicao: return Novo<EdicaoWin32>(formulario, def, pai, id);
        case TipoControle::Marcacao: return Novo<MarcacaoWin32>(formulario, def, pai, id);
        case TipoControle::Radio: return Novo<RadioWin32>(formulario, def, pai, id);
        case TipoControle::Grupo: return Novo<GrupoWin32>(formulario, def, pai, id);
        case TipoControle::BotaoRapido: return Novo<BotaoRapidoWin32>(formulario, def, pai, id);
        case TipoControle::Temporizador: return Novo<TemporizadorWin32>(formulario, def, pai, id);
        case TipoControle::BarraProgresso:
            return Novo<BarraProgressoWin32>(formulario, def, pai, id);
    }
    throw std::invalid_argument("unknown control kind");
}

}  // namespace plataforma::win32
