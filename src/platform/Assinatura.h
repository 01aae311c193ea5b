// A program file's Authenticode signature, as the system verifies it, and the file held open
// from the check until its start. Whether the signer is one the office trusts is decided above
// the platform (atualizacao/EditoresConfiaveis.h).
#pragma once

#include <string>
#include <vector>

#include "platform/Falha.h"

namespace plataforma {

struct Assinatura {
    enum class Situacao {
        Valida,              // the system accepts the signature and its chain
        Ausente,             // the file carries no signature
        Danificada,          // the file was changed after it was signed, or the signature is malformed
        CadeiaNaoConfiavel,  // the chain ends at an untrusted root, is revoked, or expired
                             // without a time stamp from while it was valid
        Erro,                // the check itself could not be made
    };
    // A certificate of the signer's chain, by its thumbprints: upper-case hex of the hash of its
    // encoded bytes.
    struct Certificado {
        std::string sha1, sha256;
    };
    Situacao situacao = Situacao::Erro;
    Falha falha{};              // the system's answer when it is not Valida
    std::wstring assunto{};     // the signer's subject; empty when there is no signer
    // The signer first, then each issuer up to the root; empty when there is no signer.
    std::vector<Certificado> cadeia{};
};

// A program file opened so that nobody may write, rename or delete it while this lives: what is
// checked through it is what a start made meanwhile runs.
class ProgramaRetido {
public:
    virtual ~ProgramaRetido() = default;
    // Verifies the signature of the file through the open handle (hashing all of it).
    virtual Assinatura Verificar() = 0;
};

}  // namespace plataforma
