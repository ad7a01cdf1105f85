/*
 * Shows the accounts of an article as a table backed by FLignes, the lines
 * TxArticles::ComptesParTva works out from the article. The table pulls each cell through Lire and
 * hands each typed value to Ecrire, which updates the line and the article together. Remplir
 * rebuilds the lines, so it has to run again whenever the article or its family changes by another
 * way. The form's methods at the end forward to the page, and ConstruireComptes must come before
 * them because they use FComptes without testing it.
 */
#include "screens/20-catalogue/FicheArticleComptes.h"

#include "screens/20-catalogue/FicheArticle.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Familles.h"
#include "screens/20-catalogue/ComptesTva.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"

#include <QScrollArea>

namespace zov {


// The page keeps a reference to the article, not a copy, so the article must outlive it. The form
// is its QObject parent and deletes it.
TxPageComptesArticle::TxPageComptesArticle(TxVue* fiche, TxArticle& article) : QObject(fiche), FArticle(article)
{
    QWidget* p = nullptr;
    Page = PageDefilee(fiche, 800, 400, Qt::ScrollBarAlwaysOff, p);
    xPlacer(CreerEtiquette(p, TxRoleTexte::rtFaible,
                           Traduire("Une ligne par taux de TVA. La colonne Origine dit d'où vient le compte : du "
                                    "paramétrage, ou de cet article. Double-cliquez pour en saisir un propre à "
                                    "l'article.")),
            p, 20, 14, 780, 32);
    FTab = xPlacer(new TZov_Tableau, p, 20, 50, 780, 346);
    FTab->setObjectName(QStringLiteral("Comptes"));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucun taux de TVA actif."));
    QVector<TxColonneTableau> colonnes = ColonnesComptesTva(170, 150);
    // Appended after the columns ColonnesComptesTva supplies, this is the column Lire answers as
    // number 5. Ecrire takes only 3 and 4, so the origin can't be typed.
    TxColonneTableau origine = ColonneTableau(QStringLiteral("ORIGINE"), Traduire("Origine"), 130, ceFige);
    origine.LongueurMax = 20;
    origine.Majuscules = true;
    colonnes.append(origine);
    FTab->DefinirColonnes(colonnes);
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return Lire(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return Ecrire(r, c, v, m);
    };
}

namespace {

// Two empty accounts are equal, so a line with neither an account nor a proposal counts as
// proposed.
bool Egaux(const QString& a, const QString& b) { return Rogner(a).compare(Rogner(b), Qt::CaseInsensitive) == 0; }

} // namespace

void TxPageComptesArticle::Remplir()
{
    FLignes = TxArticles::ComptesParTva(FArticle);
    for (TxCompteArticle& l : FLignes)
        l.Propose = Egaux(l.CompteVente, l.ProposeVente) && Egaux(l.CompteAchat, l.ProposeAchat);
    // A cell still being typed belongs to the old lines, so it is dropped before the row count
    // changes.
    FTab->AbandonnerSaisie();
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
}

QString TxPageComptesArticle::Lire(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxCompteArticle& l = FLignes[r];
    // Two decimals and a decimal comma: 5.5 shows as "5,50 %".
    if (c == 0)
        return QString::number(l.Taux, 'f', 2).replace(u'.', u',') + QStringLiteral(" %");
    if (c == 5)
        return !l.Propose ? Traduire("cet article") : l.ProposeParFamille ? Traduire("sa famille") : Traduire("paramétrage TVA");
    return CelluleCompteTva(l, c);
}

bool TxPageComptesArticle::Ecrire(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    QString v;
    // The row and column are tested before the text is read, so a wrong cell returns false with an
    // empty message, while a refused text leaves whatever LireCompteTva wrote.
    if (r < 0 || r >= FLignes.size() || (c != 3 && c != 4) || !LireCompteTva(texte, v, message))
        return false;
    TxCompteArticle& l = FLignes[r];
    QString& compte = c == 3 ? l.CompteVente : l.CompteAchat;
    const QString& propose = c == 3 ? l.ProposeVente : l.ProposeAchat;
    // A cell left as it showed (reached by Tab, Ctrl+PgDown) changes nothing.
    const QString avant = compte;
    compte = v;
    // Emptying a cell means going back to the proposal, and the message says so only when there is
    // one to go back to.
    if (v.isEmpty()) {
        compte = propose;
        if (!propose.isEmpty())
            message = Format(Traduire("Revenu au paramétrage TVA : %s"), {propose});
    }
    FArticle.DefinirCompte(l.CodeTva, l.CompteVente, l.CompteAchat, l.ProposeVente, l.ProposeAchat);
    l.Propose = Egaux(l.CompteVente, l.ProposeVente) && Egaux(l.CompteAchat, l.ProposeAchat);
    // This comparison minds case while Egaux does not: 707a retyped as 707A marks the form
    // modified, yet the line still counts as proposed.
    if (OnModifie && Rogner(avant) != Rogner(compte))
        OnModifie();
    FTab->Rafraichir();
    return true;
}

// ----- The form's side --------------------------------------------------------------------

void TxVueFicheArticle::ConstruireComptes()
{
    FComptes = new TxPageComptesArticle(this, FArticle);
    FComptes->OnModifie = [this] { MarquerModifiee(); };
    Sections()->Ajouter(QStringLiteral("COMPTES"), Traduire("Comptabilité"), FComptes->Page, GlypheReglages);
}

void TxVueFicheArticle::RemplirComptes() { FComptes->Remplir(); }

QString TxVueFicheArticle::ComptesLire(int ligne, int colonne) const { return FComptes->Lire(ligne, colonne); }

bool TxVueFicheArticle::ComptesEcrire(int ligne, int colonne, const QString& texte, QString& message)
{
    return FComptes->Ecrire(ligne, colonne, texte, message);
}

const QVector<TxCompteArticle>& TxVueFicheArticle::LignesComptes() const { return FComptes->Lignes(); }

// A family chosen: its accounts offered, then the lines read again.
void TxVueFicheArticle::FamilleChange()
{
    // Filling the controls at loading is not the user's choice, so it must neither mark the form
    // nor ask anything.
    if (EnChargement())
        return;
    MarquerModifiee();
    const QString f = FEnteteArticle->LsFamille->Valeur();
    // The family goes into the article before the question, so refusing it keeps the new family
    // and the old accounts. The lines are read again in both cases, since the proposals may
    // differ.
    FArticle.Famille = f;
    if (f.isEmpty()) {
        RemplirComptes();
        return;
    }
    int n = 0;
    for (const TxCompteArticle& l : FComptes->Lignes()) {
        QString v, a;
        // Counts the rates for which the family gives at least one of the two accounts. With four
        // lines and a family that covers two, the question says 2; with none covered, no question
        // is asked.
        if (TxFamillesArticle::ComptesHerites(f, l.CodeTva, v, a) && (!v.isEmpty() || !a.isEmpty()))
            ++n;
    }
    if (n > 0
        && Confirmer(TxPhrase::DuProgramme(Traduire("Voulez-vous récupérer les informations par défaut de la famille ?") + QStringLiteral("\n\n")
                     + Format(Traduire("Elle impose des comptes comptables pour %d taux de TVA : ceux de l'article "
                                       "seront remplacés."),
                              {n})), {}, TxGenreBouton::gbDanger))
        TxArticles::AppliquerComptesFamille(FArticle, f);
    RemplirComptes();
}

} // namespace zov
