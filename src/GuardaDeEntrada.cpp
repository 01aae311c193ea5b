/*
 * Runs a program and turns whatever it throws into one warning and a fixed exit code, since an
 * exception leaving a noexcept function would terminate the process.
 */
#include "GuardaDeEntrada.h"

#include <exception>

#include "platform/Texto.h"

int ExecutarComGuarda(const std::function<int()>& programa,
                      const std::function<void(const std::wstring&)>& avisar) noexcept {
    // Built outside the handlers: making the text may fail too (out of memory).
    std::string detalhe;
    try {
        return programa();
    } catch (const std::exception& erro) {
        // If this copy throws, detalhe stays empty and the general warning is still attempted.
        try {
            detalhe = erro.what();
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        std::wstring texto = L"O Zarpar foi encerrado por um erro inesperado.";
        if (!detalhe.empty()) texto += L"\n\n" + plataforma::DeUtf8(detalhe);
        avisar(texto);
    } catch (...) {
    }
    return kSaidaErroInesperado;
}
