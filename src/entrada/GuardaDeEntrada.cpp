#include "entrada/GuardaDeEntrada.h"

#include <algorithm>

#include "platform/Texto.h"

namespace {

constexpr wchar_t kErroInesperado[] = L"O Zarpar foi encerrado por um erro inesperado";

// The same words on one line, as a log of the night runs keeps them.
std::wstring LinhaDeErroInesperado(std::wstring detalhe) {
    std::ranges::replace(detalhe, L'\r', L' ');
    std::ranges::replace(detalhe, L'\n', L' ');
    return std::wstring(kErroInesperado) + (detalhe.empty() ? L"." : L": " + detalhe) + L"\r\n";
}

}  // namespace

int ExecutarZarparComGuarda(bool semJanela, const std::function<int()>& programa,
                            plataforma::SaidasPadrao& saidas,
                            const std::function<void(const std::wstring& aviso)>& mostrar) noexcept {
    return ExecutarComGuarda(programa, kSaidaErroInesperado, [&](const std::wstring& detalhe) {
        if (semJanela)
            saidas.EscreverErroPadrao(LinhaDeErroInesperado(detalhe));
        else
            mostrar(AvisoDeErroInesperado(detalhe));
    });
}

std::wstring AvisoDeErroInesperado(const std::wstring& detalhe) {
    std::wstring texto = std::wstring(kErroInesperado) + L".";
    if (!detalhe.empty()) texto += L"\n\n" + detalhe;
    return texto;
}
