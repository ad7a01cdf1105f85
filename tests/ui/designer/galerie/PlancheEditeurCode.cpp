// Sheets of the script and formula editor: the invoice's script with an
// error underlined and warnings in the band, its completion list, its find
// bar, a formula of the invoice, and the dictionary frame filtered.
#include "report/designer/Concepteur.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/designer/CadreDictionnaire.h"
#include "ui/designer/EditeurCode.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

namespace zov::test {

namespace {

using namespace report;

// The arguments are decoded as UTF-8, so accented literals such as "Désignation" come through
// whole. The braces fill TxFeuille by position, so the order here must follow the order of its
// fields.
TxFeuille F(const char* reference, const char* nom, TxSorteChamp sorte, const char* script)
{
    return TxFeuille{QString::fromUtf8(reference), QString::fromUtf8(nom), sorte, QString::fromUtf8(script)};
}

TxDictionnaire DictionnaireFacture()
{
    // The dictionary is built by hand, without a database, so the sheets show the same roots and
    // fields at each run. The order given to d.Racines counts: PlancheCadre chooses a root by its
    // position.
    TxDictionnaire d;
    TxRacine ste;
    ste.Libelle = QStringLiteral("Définition de la société");
    ste.Table = QStringLiteral("DefSte");
    ste.Sorte = srApplication;
    ste.Feuilles = {F("RAISON_SOCIALE", "Raison sociale", scTexte, "DefSte.RAISON_SOCIALE"),
                    F("SIRET", "Siret", scTexte, "DefSte.SIRET"), F("LOGO", "Logo", scImage, "DefSte.LOGO")};
    TxRacine lignes;
    lignes.Libelle = QStringLiteral("Lignes de la facture");
    lignes.Table = QStringLiteral("LIGNES_VENTE");
    // The variable is the prefix of the leaves' scripts: the table is LIGNES_VENTE but a field
    // reads Lignes.QUANTITE. PlancheCompletion types "Lignes." and so relies on this very name.
    // The company root sets no variable and its leaves start with the table's name instead.
    lignes.Variable = QStringLiteral("Lignes");
    lignes.Feuilles = {F("CODE_ARTICLE", "Code article", scTexte, "Lignes.CODE_ARTICLE"),
                       F("DESIGNATION", "Désignation", scTexte, "Lignes.DESIGNATION"),
                       F("QUANTITE", "Quantité", scNombre, "Lignes.QUANTITE"),
                       F("PRIX_UNITAIRE", "Prix unitaire", scNombre, "Lignes.PRIX_UNITAIRE"),
                       F("NUMERO_LIGNE", "Numéro de ligne", scNombre, "Lignes.NUMERO_LIGNE"),
                       F("DATE_LIVRAISON", "Date de livraison", scDate, "Lignes.DATE_LIVRAISON"),
                       F("GRATUIT", "Gratuit", scBooleen, "Lignes.GRATUIT")};
    TxRacine client;
    client.Libelle = QStringLiteral("Client facturé");
    client.Table = QStringLiteral("TIERS");
    client.Variable = QStringLiteral("Client");
    client.Feuilles = {F("NOM", "Nom", scTexte, "Client.NOM"), F("NUMERO", "Numéro", scTexte, "Client.NUMERO"),
                       F("VILLE", "Ville", scTexte, "Client.VILLE")};
    TxRacine info;
    info.Libelle = QStringLiteral("Informations générales");
    info.Sorte = srInformations;
    // These leaves belong to no table: their scripts are bracketed words, with no prefix and no
    // dot.
    info.Feuilles = {F("page", "Numéro de page", scNombre, "[page]"),
                     F("nbpages", "Nombre de pages", scNombre, "[nbpages]")};
    d.Racines = {ste, lignes, client, info};
    return d;
}

// The factory invoice in an editor, the step run on the shown window.
std::function<void()> PlancheEditeur(TxVue* vue, bool formule, const std::function<void(TFEditeurCode*)>& etape)
{
    const int ppp = PixelsParPouce(vue);
    const QSize taille = formule ? QSize(Echelle(980, ppp), Echelle(540, ppp)) : QSize(Echelle(1200, ppp), Echelle(720, ppp));
    QPixmap image;
    // The hook is global and the lambda below holds references to image, taille and etape, which
    // die with this call. The former hook is therefore kept here and put back before returning.
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TFEditeurCode*>(d);
        // Another dialog opened on the way is answered with mrCancel and never shown, so it cannot
        // block the gallery or replace the picture.
        if (!f)
            return mrCancel;
        // The window state is cleared first, because a maximised window would not keep the size
        // asked for on the next line.
        f->setWindowState(Qt::WindowNoState);
        f->resize(taille);
        f->show();
        // Events run once before the step, so that it works on a window already laid out, and once
        // after it, so that what it posted is handled before the grab.
        QCoreApplication::processEvents();
        etape(f);
        QCoreApplication::processEvents();
        image = f->grab();
        f->hide();
        return mrCancel;
    };
    // Declared outside the try, the folder outlives the TxConcepteur that was given its path, and
    // is deleted when the function returns.
    QTemporaryDir dossier;
    try {
        TxConcepteur c;
        c.Charger(RacineSourcesGalerie() + QStringLiteral("/editions/FACTURE/1 Facture.modele"), dossier.path());
        c.SetLibelleTypeEdition(QStringLiteral("Factures"));
        if (formule) {
            // Only the first formula of the template is opened. If there is none, no window opens
            // and the picture stays null.
            for (size_t b = 0; b < c.Modele()->Blocs.size(); ++b)
                for (size_t z = 0; z < c.Modele()->Blocs[b]->Zones.size(); ++z)
                    if (c.Modele()->Blocs[b]->Zones[z]->Sorte == szFormule) {
                        TFEditeurCode::ModifierFormule(&c, TxRefZone::Creer(int32_t(b), int32_t(z)), DictionnaireFacture());
                        // The break leaves the inner loop only, so b is moved to the last block to
                        // end the outer one too. With 5 blocks and a formula in block 1, b becomes
                        // 4, then ++b gives 5 and the loop stops. Without it, a later block with a
                        // formula would open a second editor and its picture would replace the
                        // first.
                        b = c.Modele()->Blocs.size() - 1;
                        break;
                    }
        } else {
            TFEditeurCode::ModifierScript(&c, DictionnaireFacture());
        }
    } catch (const std::exception&) {
    }
    // Reached after a caught exception as well, so a template that fails to load does not leave
    // the hook pointing at dead locals.
    SurMontrerModal = avant;
    // The sheet shows a still picture in a label owned by the view; the editor itself is gone by
    // now.
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

// The invoice's script with two warnings, an error underlined and the
// caret on a structure: its words paired, its bar and the error's dot in
// the gutter.
void ScriptAvecErreur(TFEditeurCode* f)
{
    QString t = f->TexteCourant();
    // The line count is taken before the text grows. The added text starts with a line break, so
    // its first line has block number n, counted from 0, and line number n + 1, counted from 1.
    const int n = f->Editeur()->document()->blockCount();
    t += QStringLiteral("\r\nSi (Total > 0 Alors\r\n  Marque = 1\r\nFinSi\r\nSi (Remise > 0 Alors\r\n  Marque = 2\r\nFinSi"
                        "\r\nReste = Total * * 2");
    f->ChargerTexte(t);
    f->VerifierTexte();
    f->MontrerBande({QStringLiteral("ligne %1 : parenthèse fermée implicitement devant Alors").arg(n + 1),
                     QStringLiteral("ligne %1 : parenthèse fermée implicitement devant Alors").arg(n + 4)},
                    smAvertissement);
    const QTextBlock b = f->Editeur()->document()->findBlockByNumber(n + 3);
    QTextCursor c = f->Editeur()->textCursor();
    c.setPosition(b.position() + 1);
    f->Editeur()->setTextCursor(c);
    f->Editeur()->centerCursor();
}

std::function<void()> PlancheScript(TxVue* vue, bool)
{
    return PlancheEditeur(vue, false, ScriptAvecErreur);
}

// The completion list open on the fields of a list.
std::function<void()> PlancheCompletion(TxVue* vue, bool)
{
    return PlancheEditeur(vue, false, [](TFEditeurCode* f) {
        // The text stops right after the dot, so moving to the end puts the caret where a field
        // name is expected. Completer comes last, once the text, the caret and the check are in
        // place.
        f->ChargerTexte(f->TexteCourant() + QStringLiteral("\r\nPour Chaque Lignes\r\n  Quantite = Lignes."));
        f->Editeur()->moveCursor(QTextCursor::End);
        f->Editeur()->centerCursor();
        f->VerifierTexte();
        f->Completer();
    });
}

// The find bar over the script, both badges on.
std::function<void()> PlancheRecherche(TxVue* vue, bool)
{
    return PlancheEditeur(vue, false, [](TFEditeurCode* f) {
        f->OuvrirRecherche();
        f->PastilleCasse()->SetCoche(true);
        f->PastilleMot()->SetCoche(true);
        QTextCursor c = f->Editeur()->textCursor();
        // The caret is back at 0 before the search text arrives, so the sheet does not depend on
        // where the editor had left it.
        c.setPosition(0);
        f->Editeur()->setTextCursor(c);
        f->SaisieRecherche()->SetTexte(QStringLiteral("Imprimer"));
    });
}

std::function<void()> PlancheFormule(TxVue* vue, bool)
{
    return PlancheEditeur(vue, true, [](TFEditeurCode* f) {
        f->VerifierTexte();
        QTextCursor c = f->Editeur()->textCursor();
        c.setPosition(1);
        f->Editeur()->setTextCursor(c);
    });
}

std::function<void()> PlancheCadre(TxVue* vue, bool)
{
    // Unlike the editor's sheets, this one leaves the live widget in the view, which owns it.
    auto* c = new TFCadreDictionnaire(vue);
    const int ppp = PixelsParPouce(vue);
    c->resize(Echelle(460, ppp), Echelle(420, ppp));
    c->Charger(DictionnaireFacture());
    // The filter is set before the root and the row, which are given by position: changing it
    // afterwards could change what those positions stand for.
    c->SetFiltre(QStringLiteral("num"));
    c->ChoisirRacine(1);
    c->ArbreChamps()->setCurrentRow(0);
    c->show();
    return {};
}

} // namespace

// The registrations run when the program's static objects are initialised. They are chained with
// &&, so one that returned false would keep the following ones from running.
[[maybe_unused]] const bool InscriteEditeur =
    InscrirePlanche(QStringLiteral("concepteur-script"), QSize(1200, 720), PlancheScript) &&
    InscrirePlanche(QStringLiteral("concepteur-script-completion"), QSize(1200, 720), PlancheCompletion) &&
    InscrirePlanche(QStringLiteral("concepteur-script-recherche"), QSize(1200, 720), PlancheRecherche) &&
    InscrirePlanche(QStringLiteral("concepteur-formule"), QSize(980, 540), PlancheFormule) &&
    InscrirePlanche(QStringLiteral("concepteur-dictionnaire"), QSize(460, 420), PlancheCadre);

} // namespace zov::test
