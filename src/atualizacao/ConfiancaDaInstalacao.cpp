#include "atualizacao/ConfiancaDaInstalacao.h"

#include "config/ArquivoConfig.h"
#include "platform/Texto.h"

namespace {

using plataforma::Quem;
namespace direitos = plataforma::direitos;

// What lets somebody change a file's content, or a folder's entries, or take it over.
constexpr std::uint32_t kMudamOItem = direitos::kAdicionarArquivo | direitos::kAdicionarPasta |
                                      direitos::kApagarFilhos | direitos::kApagar | direitos::kMudarAcessos |
                                      direitos::kMudarDono;

// Whether somebody other than the system and the administrators may change what was opened.
// Throws ErroES when its owner and list cannot be read.
bool OutrosMudam(const plataforma::PastaAberta& aberto, bool comDireitos) {
    const plataforma::SegurancaDaPasta seguranca = aberto.LerSeguranca();
    if (seguranca.dono == Quem::Outro || (seguranca.dono == Quem::Usuario && !comDireitos)) return true;
    const std::uint32_t deOutros =
        comDireitos ? DireitosDeOutros(seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores})
                    : DireitosDeOutros(seguranca, {Quem::Sistema, Quem::Administradores});
    return (deOutros & kMudamOItem) != 0;
}

}  // namespace

InstalacaoJulgada JulgarInstalacao(plataforma::Processos& processos, plataforma::DescritoresDeSeguranca& descritores,
                                   bool comDireitos) {
    InstalacaoJulgada julgada;
    for (int i = 0; i < 3; ++i) {
        const std::wstring item = i == 0   ? processos.PastaDoExecutavel()
                                  : i == 1 ? config::CaminhoConfig(processos)
                                           : processos.CaminhoDoExecutavel();
        // The reason is put together once: what comes before the item's name, and after it.
        const wchar_t* antes = nullptr;
        const wchar_t* depois = L".";
        try {
            std::unique_ptr<plataforma::PastaAberta> aberto =
                i == 0 ? descritores.AbrirPasta(item) : descritores.AbrirArquivoSemSeguir(item);
            if (aberto && aberto->PontoDeReparse()) {
                antes = L"";
                depois = L" é um link simbólico.";
            } else if (aberto && OutrosMudam(*aberto, comDireitos)) {
                antes = L"quem não é administrador pode alterar ";
            } else if (i == 0) {
                julgada.pasta = std::move(aberto);
            }
        } catch (const plataforma::ErroES&) {
            antes = L"não foi possível ler quem pode alterar ";
        }
        if (antes) {
            julgada.recusa.assign(L"Instalação insegura: ").append(antes).append(item).append(depois);
            break;
        }
    }
    return julgada;
}
