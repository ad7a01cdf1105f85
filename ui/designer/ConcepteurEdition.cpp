// The Edit commands of the designer window: undo and redo, delete, cut,
// copy and paste through the clipboard, the drawing order, select all and
// the lock. Every change goes through the model and its undo.
#include "ui/designer/Concepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "report/templates/Modele.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace zov {

// PeutAnnuler is asked first, so Ctrl+Z with nothing to undo does not enter Tenter.
void TFConcepteur::AnnulerModification()
{
    if (FConcepteur && FConcepteur->PeutAnnuler())
        Tenter([this] { FConcepteur->Annuler(); });
}

void TFConcepteur::RetablirModification()
{
    if (FConcepteur && FConcepteur->PeutRetablir())
        Tenter([this] { FConcepteur->Retablir(); });
}

// SuppressionADemander decides, from FSelectionDeLApercu and the number of zones, whether the user
// must confirm. Both paths end in the same SupprimerSelection.
void TFConcepteur::SupprimerZones()
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const int32_t n = int32_t(FConcepteur->Selection().size());
    if (!SuppressionADemander(FSelectionDeLApercu, n)) {
        Tenter([this] { FConcepteur->SupprimerSelection(); });
        return;
    }
    // The question names a single block, that of the first selected zone.
    const int32_t b = FConcepteur->Selection().first().Bloc;
    const QString q = QuestionSupprimerDeLApercu(n, NomBloc(FConcepteur->Modele(), b));
    bool oui = false;
    // The answer is carried out of the dialog in oui, and the deletion starts only once SousModale
    // has returned.
    SousModale([&] {
        oui = DemanderConfirmation(TxPhrase::DuProgramme(q), FConcepteur->TitreFenetre(), true, sqQuestion, TxGenreBouton::gbDanger);
    });
    if (oui)
        Tenter([this] { FConcepteur->SupprimerSelection(); });
}

// An empty text leaves the clipboard as it was, and an exception from Couper or Copier skips the
// write as well.
void TFConcepteur::CopierZones(bool couper)
{
    Tenter([this, couper] {
        const QString t = couper ? FConcepteur->Couper() : FConcepteur->Copier();
        if (!t.isEmpty())
            PlacerPressePapiers(t);
    });
}

void TFConcepteur::CollerZones()
{
    Tenter([this] { FConcepteur->Coller(LirePressePapiers()); });
}

void TFConcepteur::PlacerPressePapiers(const QString& texte)
{
    // No delete is needed: the clipboard takes ownership of the object in setMimeData.
    auto* m = new QMimeData;
    m->setText(texte);
    // the private form ends with one NUL, as other programs of the suite read it
    m->setData(FormatZonesConcepteur(), texte.toUtf8() + QByteArray(1, '\0'));
    QGuiApplication::clipboard()->setMimeData(m);
}

QString TFConcepteur::LirePressePapiers()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (!m)
        return {};
    QString t;
    if (m->hasFormat(FormatZonesConcepteur())) {
        const QByteArray b = m->data(FormatZonesConcepteur());
        // Reading stops at the first NUL, so the bytes A, B, NUL give "AB"; data without a NUL is
        // taken whole.
        const qsizetype nul = b.indexOf('\0');
        t = QString::fromUtf8(nul >= 0 ? b.left(nul) : b);
    }
    // Plain text is the fallback when the private form is absent or empty.
    if (t.isEmpty() && m->hasText())
        t = m->text();
    return t;
}

// Works on exactly one zone; with none or several selected it does nothing. The reference is
// copied so that the call does not depend on the selection list.
void TFConcepteur::OrdreDeDessin(bool devant)
{
    if (!FConcepteur || FConcepteur->Selection().size() != 1)
        return;
    const report::TxRefZone r = FConcepteur->Selection().first();
    Tenter([this, r, devant] { devant ? FConcepteur->MettreDevant(r) : FConcepteur->MettreDerriere(r); });
}

void TFConcepteur::SelectionnerToutLeBloc()
{
    if (!FConcepteur || !FConcepteur->Modele() || FConcepteur->Modele()->Blocs.empty())
        return;
    // The first selected zone gives the block, otherwise the last one used. A negative
    // FDernierBloc becomes 0, which exists because an empty block list has already returned.
    const int32_t b = !FConcepteur->Selection().isEmpty() ? FConcepteur->Selection().first().Bloc
                                                          : std::max(0, FDernierBloc);
    Tenter([this, b] { FConcepteur->SelectionnerTout(b); });
}

void TFConcepteur::BasculerVerrou()
{
    // A pending edit is committed while the model is still in its present state, before the lock
    // changes.
    ValiderEnPlace();
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    if (FConcepteur->Verrouille()) {
        bool ok = false;
        SousModale([&] { ok = FConcepteur->Deverrouiller(); });
        if (!ok)
            AfficherMessage(Traduire("Déverrouillage refusé : l'application ne permet pas de déverrouiller ce paramétrage."),
                            true);
    } else {
        Tenter([this] { FConcepteur->Verrouiller(); });
    }
    // Refreshed after a refusal too, so the bar shows the real state of the lock.
    ActualiserBarre();
}

void TFConcepteur::OuvertureMenuEdition()
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    // This comes first so that the test below has the last word on the paste entry. When the model
    // is locked, the clipboard is not read at all.
    ActualiserMenus();
    // the clipboard is read each time the menu opens
    if (QAction* a = Action(QStringLiteral("mniColler")))
        a->setEnabled(!FConcepteur->Verrouille() && FConcepteur->PeutColler(LirePressePapiers()));
}

} // namespace zov
