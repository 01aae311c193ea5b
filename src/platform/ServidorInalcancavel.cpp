#include "platform/ServidorInalcancavel.h"

#include <algorithm>
#include <string>

#include "platform/Texto.h"

namespace plataforma {

bool CodigoDeServidorInalcancavel(unsigned long codigo) {
    return std::ranges::find(kCodigosDeServidorInalcancavel, codigo) != kCodigosDeServidorInalcancavel.end();
}

Falha FalhaDoPrazo(std::chrono::milliseconds espera) {
    const auto segundos = std::chrono::ceil<std::chrono::seconds>(espera).count();
    return {.tipo = TipoDeFalha::Rede, .codigo = 1460,
            .texto = L"sem resposta em " + plataforma::Decimal(segundos) + L" s"};
}

}  // namespace plataforma
