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

std::wstring MotivoContra(const std::wstring& item, const plataforma::PastaAberta& aberto, bool comDireitos) {
    if (aberto.PontoDeReparse()) return item + L" é uma junção ou um link simbólico para outro lugar.";
    plataforma::SegurancaDaPasta seguranca;
    try {
        seguranca = aberto.LerSeguranca();
    } catch (const plataforma::ErroES& erro) {
        return L"não foi possível saber quem pode alterar " + item + L" (" + plataforma::MensagemDe(erro) + L").";
    }
    if (seguranca.dono == Quem::Outro || (seguranca.dono == Quem::Usuario && !comDireitos))
        return item + L" não pertence ao sistema nem aos administradores.";
    const std::uint32_t deOutros =
        comDireitos ? DireitosDeOutros(seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores})
                    : DireitosDeOutros(seguranca, {Quem::Sistema, Quem::Administradores});
    if (deOutros & kMudamOItem) return L"quem não é administrador pode alterar " + item + L".";
    return {};
}

}  // namespace

InstalacaoJulgada JulgarInstalacao(plataforma::Sistema& sistema, bool comDireitos) {
    InstalacaoJulgada julgada;
    const std::wstring itens[] = {sistema.PastaDoExecutavel(), config::CaminhoConfig(sistema),
                                  sistema.CaminhoDoExecutavel()};
    for (const std::wstring& item : itens) {
        std::unique_ptr<plataforma::PastaAberta> aberto;
        try {
            aberto = &item == itens ? sistema.AbrirPasta(item) : sistema.AbrirArquivoSemSeguir(item);
            if (aberto) julgada.motivo = MotivoContra(item, *aberto, comDireitos);
        } catch (const plataforma::ErroES& erro) {
            julgada.motivo = L"não foi possível abrir " + item + L" (" + plataforma::MensagemDe(erro) + L").";
        }
        if (!julgada.motivo.empty()) {
            julgada.item = item;
            julgada.pasta.reset();
            return julgada;
        }
        if (&item == itens) julgada.pasta = std::move(aberto);
    }
    return julgada;
}
