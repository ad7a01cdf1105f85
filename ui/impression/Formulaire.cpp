/*
 * Builds two modal dialogs in code and turns what the user leaves in them into results for a
 * report run. Saisir lays out one field per question, picks the widget from the question's kind,
 * then shows the window in a loop until the dates can be read or the user gives up. The widgets
 * live in the dialog held by a unique_ptr, while a list of plain pointers keeps them in question
 * order for reading back. VoirParDefaut shows a text and reduces the user's choice to true or
 * false.
 */
#include "ui/impression/Formulaire.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "report/language/Valeur.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QLineEdit>

#include <memory>

namespace zov {

namespace {

constexpr int LargeurFenetre = 480, Gauche = 20, LargeurChamp = 440, LargeurBoutonRecherche = 40;

// Cuts a choice list at semicolons, trimming the pieces and dropping blanks and repeats while the
// first order is kept: "A; B;;A" gives A, B. A text made of separators alone gives an empty list.
QStringList ChoixDe(const QString& texte)
{
    QStringList r;
    for (const QString& c : texte.split(u';')) {
        const QString t = Rogner(c);
        if (!t.isEmpty() && !r.contains(t))
            r.append(t);
    }
    return r;
}

// One row of the window. One of Texte, Choix and Date is set, and the reading loop tells the kind
// of question from the pointer that is not null. The pointers own nothing: the widgets go with the
// dialog, so a TxQuestion must not outlive it.
struct TxQuestion {
    const report::TxDemande* Demande = nullptr;
    TZov_Champ* Texte = nullptr;
    TZov_ListeDeroulante* Choix = nullptr;
    TZov_Date* Date = nullptr;
};

} // namespace

bool TFFormulaire::Saisir(const QString& titre, const QVector<report::TxDemande>& demandes, report::TxValeurs& valeurs,
                          const report::TxRappelRecherche& rappelRecherche)
{
    const QString legende = Rogner(titre).isEmpty() ? Traduire(QStringLiteral("Saisie des paramètres d'édition"))
                                                      : Rogner(titre);
    const int ppp = PixelsParPouce(nullptr);
    const int rangee = TZov_ChampBase::HauteurStandard(96) + 4;
    // In design pixels: the rows start at 16 and the buttons at hauteur - HauteurBouton - 20,
    // which leaves 20 between the last row and the buttons.
    const int hauteur = 20 + int(demandes.size()) * rangee + Mesures().HauteurBouton + 36;
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(legende, LargeurFenetre, hauteur));
    f->setObjectName(QStringLiteral("formulaire"));

    QVector<TxQuestion> questions;
    for (qsizetype i = 0; i < demandes.size(); ++i) {
        const report::TxDemande& d = demandes[i];
        // valeurs may be shorter than demandes; a question past its end starts from an empty
        // value.
        const report::TxValeur valeur = i < valeurs.size() ? valeurs[i] : report::TxValeur();
        const bool recherche = d.Sorte == report::sdTexte && !Rogner(d.Recherche).isEmpty() && rappelRecherche;
        // With a search the field gives up 48 of its 440: it runs from 20 to 412 and the button
        // from 420 to 460, so both kinds of row end at the same right edge.
        const int largeur = LargeurChamp - (recherche ? LargeurBoutonRecherche + 8 : 0);
        const QRect place(Echelle(Gauche, ppp), Echelle(16 + int(i) * rangee, ppp), Echelle(largeur, ppp),
                          TZov_ChampBase::HauteurStandard(ppp));
        TxQuestion q;
        q.Demande = &d;
        TZov_ChampBase* champ = nullptr;
        if (d.Sorte == report::sdMulti) {
            q.Choix = new TZov_ListeDeroulante(f.get());
            for (const QString& c : ChoixDe(d.Choix))
                q.Choix->Ajouter(c, c);
            if (!valeur.EnTexte().isEmpty())
                q.Choix->SetValeur(valeur.EnTexte());
            // When the starting value has selected nothing, the first choice is taken, so the
            // question has an answer unless its list is empty.
            if (q.Choix->IndexElement() < 0 && q.Choix->NbElements() > 0)
                q.Choix->SetIndexElement(0);
            champ = q.Choix;
        } else if (d.Sorte == report::sdDate) {
            q.Date = new TZov_Date(f.get());
            DateHeure date;
            // The starting value may be a real date or a text to be read as one; a text that
            // cannot be read is dropped and the field stays as it was built.
            if (valeur.Sorte == report::svDate)
                q.Date->SetValeur(valeur.Date);
            else if (TZov_Date::Interpreter(valeur.EnTexte(), date))
                q.Date->SetValeur(date);
            champ = q.Date;
        } else {
            q.Texte = new TZov_Champ(f.get());
            if (d.Longueur > 0)
                q.Texte->SetLongueurMax(d.Longueur);
            q.Texte->SetTexte(valeur.EnTexte());
            q.Texte->Edit()->setObjectName(QStringLiteral("demande%1").arg(i));
            champ = q.Texte;
        }
        champ->setObjectName(QStringLiteral("question%1").arg(i));
        champ->SetTitre(d.Libelle);
        champ->setGeometry(place);
        if (recherche) {
            auto* b = new TZov_Bouton(f.get());
            b->SetGlyphe(GlypheLoupe);
            b->SetGenre(TxGenreBouton::gbSecondaire);
            b->setObjectName(QStringLiteral("recherche%1").arg(i));
            b->setToolTip(Traduire(QStringLiteral("Rechercher dans ")) + Rogner(d.Recherche));
            // level with the field's box, below its caption
            const QRect boite = champ->RectBoite();
            b->setGeometry(place.right() + 1 + Echelle(8, ppp), place.top() + boite.top(),
                           Echelle(LargeurBoutonRecherche, ppp), boite.height());
            TZov_Champ* edit = q.Texte;
            const QString nom = Rogner(d.Recherche);
            const bool plusieurs = d.Plusieurs;
            // The callback is copied into the handler, and edit belongs to the same dialog as the
            // button. The callback works on a copy of the text: the field changes only when it
            // returns true.
            b->OnClick = [edit, nom, plusieurs, rappelRecherche](QObject*) {
                QString texte = edit->Texte();
                if (rappelRecherche(nom, plusieurs, texte))
                    edit->SetTexte(texte);
            };
        }
        questions.append(q);
    }
    const int y = hauteur - Mesures().HauteurBouton - 20;
    AjouterBouton(f.get(), Traduire(QStringLiteral("Annuler")), LargeurFenetre - 250, y, 110, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire(QStringLiteral("OK")), LargeurFenetre - 130, y, 110, TxGenreBouton::gbPrimaire)
        ->SetModalResult(mrOk);
    f->SetTag(mrOk);
    if (!questions.isEmpty() && questions.first().Texte)
        questions.first().Texte->Focaliser();

    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        // Answers gather in r and reach valeurs only once they all pass, so a cancelled window
        // leaves the caller's values as they were. The loop goes on after a bad date so that each
        // one is marked in the same pass.
        report::TxValeurs r;
        bool correct = true;
        for (const TxQuestion& q : questions) {
            if (q.Choix)
                r.append(report::TxValeur::DeTexte(q.Choix->Valeur()));
            else if (q.Date) {
                DateHeure date;
                const QString texte = q.Date->Texte();
                // A blank date is accepted and still adds an empty value, because values and
                // questions are paired by index.
                if (Rogner(texte).isEmpty())
                    r.append(report::TxValeur());
                else if (TZov_Date::Interpreter(texte, date))
                    r.append(report::TxValeur::DeDate(date));
                else {
                    q.Date->Refuser(Traduire(QStringLiteral("Date incorrecte : %1")).arg(Rogner(texte)));
                    correct = false;
                }
            } else
                r.append(report::TxValeur::DeTexte(q.Texte->Texte()));
        }
        if (correct) {
            valeurs = r;
            return true;
        }
    }
}

bool VoirParDefaut(const QString& texte)
{
    // The label starts at 20 and the buttons at h + 40, which leaves 20 between them and 24 under
    // the buttons.
    const int h = std::max(HauteurTexte(texte, 420), 40);
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Traduire(QStringLiteral("Voir")), 480, h + Mesures().HauteurBouton + 64));
    f->setObjectName(QStringLiteral("voir"));
    AjouterEtiquette(f.get(), texte, 24, 20, 432, TxRoleTexte::rtCorps);
    const int y = h + 40;
    AjouterBouton(f.get(), Traduire(QStringLiteral("Arrêter l'édition")), 180, y, 150, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire(QStringLiteral("Continuer")), 340, y, 116, TxGenreBouton::gbPrimaire)
        ->SetModalResult(mrOk);
    f->SetTag(mrOk);
    // Any result but mrOk counts as stopping the run.
    return MontrerModal(f.get()) == mrOk;
}

} // namespace zov
