// The editor's side of moving a document on: the "Transférer" button over
// the shared transfer menu, and the received lines a supplier invoice takes
// from its supplier's goods receipts.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/TransformationPiece.h"
#include "ui/editor/IntegrerReceptions.h"
#include "ui/editor/Transformation.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

#include <QHash>

#include <algorithm>

namespace zov {

void TxVueFicheDevis::BrancherTransfert()
{
    LnIntegrer->OnClick = [this](QObject*) { ClicIntegrer(); };
}

// The label and glyph are filled in for every type, but false comes back for a CESINT document.
// actif needs a document that already exists, the same condition DeclencherActionSecondaire checks
// again before it opens the menu.
bool TxVueFicheDevis::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Transférer");
    glyphe = GlypheFlecheDroite;
    actif = FPiece.Existant;
    return FPiece.TypePiece != QLatin1String("CESINT");
}

void TxVueFicheDevis::DeclencherActionSecondaire()
{
    if (!FPiece.Existant)
        return;
    if (Modifiee()) {
        Alerter(TraduirePhrase("Enregistrez d'abord : le transfert part de ce qui est enregistré."));
        return;
    }
    // The menu opens at the lower left corner of the button, or of the editor itself when there is
    // no button.
    QPoint p = mapToGlobal(QPoint(0, height()));
    if (TZov_Bouton* b = BtnSecondaire())
        p = b->mapToGlobal(QPoint(0, b->height()));
    // The callback captures the key by value and not the editor, so it can still announce the
    // change if the editor is gone by then.
    const QString cle = Cle();
    xOuvrirMenuTransfert(FPiece.Id, cle, p.x(), p.y(), true, [cle] {
        if (SurDonneesChangees)
            SurDonneesChangees(cle);
    });
}

// Works on a copy of the lines and puts it in FPiece only if at least one line was added, so a
// cancelled dialog or an empty result leaves the document untouched.
void TxVueFicheDevis::ClicIntegrer()
{
    if (!FPiece.EstAchat() || !FPiece.EstFacture() || !EditionOuverte(FPiece, Consultation()))
        return;
    if (FPiece.IdTiers <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord le fournisseur."));
        return;
    }
    // Comes before FPiece.Lignes is copied: the cell being typed must be accepted first, or the
    // copy would lack it.
    if (!FeLignes->ValiderSaisie())
        return;
    QVector<TxDemandeTransfert> demandes;
    if (!xIntegrerReceptions(FPiece.IdTiers, FPiece.NomTiers, demandes))
        return;
    // Appended after the last line that holds something, numbered on.
    QVector<TxLigneVente> lignes = FPiece.Lignes;
    while (!lignes.isEmpty() && lignes.last().EstBlanche())
        lignes.removeLast();
    // Numbering goes on from the highest Ordre in use, not from the line count, since the numbers
    // may have gaps.
    int32_t n = 0;
    for (const TxLigneVente& l : lignes)
        n = std::max(n, l.Ordre);
    int ajoutees = 0;
    try {
        for (const TxDemandeTransfert& d : demandes) {
            const TxPieceVente faite = TxPiecesVente::Transformer(d.IdOrigine, FPiece.TypePiece, d.Choix);
            // One map per receipt, because line numbers repeat from one receipt to the next.
            QHash<int32_t, int32_t> ordres;
            for (TxLigneVente l : faite.Lignes) {
                if (l.IdLigneOrigine <= 0)
                    continue;
                const int32_t ancien = l.Ordre;
                l.Id = 0;
                l.Ordre = ++n;
                ordres.insert(ancien, l.Ordre);
                l.OrdreParent = l.OrdreParent > 0 ? ordres.value(l.OrdreParent, 0) : 0;
                lignes << l;
                ++ajoutees;
            }
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La reprise"), TxObjet::Les(Traduire("lignes des documents d'origine"))));
    }
    // What was appended before a failure stays.
    if (ajoutees == 0)
        return;
    FPiece.Lignes = lignes;
    RemplirFeuille();
    Recalculer();
    MarquerModifiee();
    FeLignes->Dire(Format(TraduirePluriel(QStringLiteral("%d ligne intégrée des bons de réception."),
                                          QStringLiteral("%d lignes intégrées des bons de réception."), ajoutees),
                          {ajoutees}),
                   false);
}

} // namespace zov
