#include "platform/Falha.h"

#include "platform/Texto.h"

namespace plataforma {

std::wstring CausaEmPalavras(const Falha& falha) {
    switch (falha.tipo) {
    case TipoDeFalha::Nenhuma: return {};
    case TipoDeFalha::NaoEncontrado: return L"arquivo não encontrado";
    case TipoDeFalha::AcessoNegado: return L"acesso negado";
    case TipoDeFalha::EmUso: return L"arquivo em uso";
    case TipoDeFalha::DiscoCheio: return L"disco cheio";
    case TipoDeFalha::Rede: return L"falha de rede";
    case TipoDeFalha::Outra: break;
    }
    return falha.texto.empty() ? L"falha desconhecida" : falha.texto;
}

std::wstring CodigoEmTexto(const Falha& falha) { return plataforma::Decimal(falha.codigo); }

Falha FalhaDoErro(const std::exception& erro) {
    const auto* es = dynamic_cast<const ErroES*>(&erro);
    // An ErroES that carries no system failure falls through, so its message is kept instead of
    // returning a failure of kind Nenhuma.
    if (es != nullptr && es->falha()) return es->falha();
    return {.tipo = TipoDeFalha::Outra, .texto = MensagemDe(erro)};
}

}  // namespace plataforma
