// The designer's script and formula commands: the editor window opened on
// the template's script, on a formula zone, or on a new formula.
#include "core/Langue.h"
#include "report/designer/DictionnaireScript.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/EditeurCode.h"

namespace zov {

namespace {

// The third argument is left empty here and in the rebuild callback of OuvrirScript, so the first
// dictionary and the rebuilt ones come from the same kind of call.
report::TxDictionnaire DictionnaireSur(const QString& script, report::IxSource* source)
{
    return DictionnaireDeScript(script, source, {});
}

} // namespace

void TFConcepteur::OuvrirScript(int32_t ligne)
{
    // Done before the model is read, so whatever this call writes into the model is already in the
    // script handed to the editor.
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    report::IxSource* source = FContexte.Source.get();
    // The raw pointer serves the first dictionary, built before the window opens. The callback
    // captures its own copy of the holder, because it is called later, while the editor is open.
    const report::PxSource garde = FContexte.Source;
    SousModale([&] {
        Tenter([&] {
            TFEditeurCode::ModifierScript(FConcepteur.get(), DictionnaireSur(FConcepteur->Modele()->Script, source),
                                          [garde](const QString& s) { return DictionnaireDeScript(s, garde.get(), {}); },
                                          ligne);
        });
    });
}

void TFConcepteur::OuvrirFormule(report::TxRefZone ref)
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    SousModale([&] {
        Tenter([&] {
            TFEditeurCode::ModifierFormule(FConcepteur.get(), ref,
                                           DictionnaireSur(FConcepteur->Modele()->Script, FContexte.Source.get()));
        });
    });
}

void TFConcepteur::NouvelleFormule(const report::TxPointMm& p)
{
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    // A negative index means that no block lies under the point; the user gets a message and no
    // window opens.
    const int32_t bloc = FConcepteur->BlocSous(p.Y);
    if (bloc < 0) {
        AfficherMessage(Traduire("Cliquez dans un bloc pour y poser une formule."), false);
        return;
    }
    // X is taken from the left margin and Y from the top of the block, and the offset is what gets
    // snapped: with a margin of 10, a click at 37 passes 27 to Accrocher.
    const double x = FConcepteur->Accrocher(p.X - FConcepteur->Modele()->MargeGauche);
    const double y = FConcepteur->Accrocher(p.Y - FConcepteur->YBloc(bloc));
    SousModale([&] {
        Tenter([&] {
            TFEditeurCode::PoserFormule(FConcepteur.get(), bloc, x, y,
                                        DictionnaireSur(FConcepteur->Modele()->Script, FContexte.Source.get()));
        });
    });
}

} // namespace zov
