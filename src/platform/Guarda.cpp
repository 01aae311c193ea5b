#include "platform/Guarda.h"

#include <exception>

#include "platform/Texto.h"

int ExecutarComGuarda(const std::function<int()>& programa, int codigoDeFalha,
                      const std::function<void(const std::wstring& detalhe)>& avisar) noexcept {
    // Kept as bytes inside the handlers: making the text may fail too (out of memory).
    std::string detalhe;
    try {
        return programa();
    } catch (const std::exception& erro) {
        try {
            detalhe = erro.what();
        } catch (...) {
        }
    } catch (...) {
    }
    try {
        avisar(plataforma::DeUtf8(detalhe));
    } catch (...) {
    }
    return codigoDeFalha;
}
