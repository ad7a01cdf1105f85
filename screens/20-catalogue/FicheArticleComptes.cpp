// The article form's accounting page: one line of sales and purchase
// accounts per active VAT code, what the settings or the family propose, and
// the family's accounts offered when a family is chosen.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/Familles.h"
#include "screens/24-banking/data/ComptesSaisie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"

#include <QRegularExpression>
#include <QScrollArea>

namespace zov {

QScrollArea* NouvellePageFiche(QWidget*& contenu);

void TxVueFicheArticle::ConstruireComptes()
{
    QWidget* p = nullptr;
    FPageComptes = NouvellePageFiche(p);
    auto* aide = xPlacer(new TZov_Etiquette, p, 20, 14, 780, 32);
    aide->SetRole(TxRoleTexte::rtFaible);
    aide->SetMultiligne(true);
    aide->SetTexte(Traduire("Une ligne par taux de TVA. La colonne Origine dit d'où vient le compte : du paramétrage, ou "
                            "de cet article. Double-cliquez pour en saisir un propre à l'article."));
    FTabComptes = xPlacer(new TZov_Tableau, p, 20, 50, 780, 346);
    FTabComptes->setObjectName(QStringLiteral("Comptes"));
    FTabComptes->SetLignesLibres(false);
    FTabComptes->SetMessageVide(Traduire("Aucun taux de TVA actif."));
    int longueur = 20;
    try {
        const int32_t l = TxComptabilite::LongueurMaxi();
        if (l > 0 && l <= 20)
            longueur = l;
    } catch (const EZov&) {
        // Unreadable: no imposed length.
    }
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.LongueurMax = 20;
        c.Majuscules = true;
        return c;
    };
    TxColonneTableau taux = colonne("TAUX", Traduire("Taux"), 70, ceFige);
    taux.Droite = true;
    TxColonneTableau vente = colonne("VENTE", Traduire("Compte de vente") + MentionLongueurCompte(), 150, ceTexte);
    TxColonneTableau achat = colonne("ACHAT", Traduire("Compte d'achat") + MentionLongueurCompte(), 150, ceTexte);
    vente.LongueurMax = achat.LongueurMax = longueur;
    FTabComptes->DefinirColonnes({taux, colonne("CODE", Traduire("Code TVA"), 90, ceFige),
                                  colonne("LIBELLE", Traduire("Libellé"), 170, ceFige), vente, achat,
                                  colonne("ORIGINE", Traduire("Origine"), 130, ceFige)});
    FTabComptes->OnLireCellule = [this](QObject*, int r, int c) { return ComptesLire(r, c); };
    FTabComptes->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return ComptesEcrire(r, c, v, m);
    };
    p->setMinimumSize(Echelle(800), Echelle(400));
    Sections()->Ajouter(QStringLiteral("COMPTES"), Traduire("Comptabilité"), FPageComptes, 0xE713);
}

namespace {

bool Egaux(const QString& a, const QString& b) { return Rogner(a).compare(Rogner(b), Qt::CaseInsensitive) == 0; }

} // namespace

void TxVueFicheArticle::RemplirComptes()
{
    FLignesComptes = TxArticles::ComptesParTva(FArticle);
    for (TxCompteArticle& l : FLignesComptes)
        l.Propose = Egaux(l.CompteVente, l.ProposeVente) && Egaux(l.CompteAchat, l.ProposeAchat);
    FTabComptes->AbandonnerSaisie();
    FTabComptes->SetNbLignes(int(FLignesComptes.size()));
    FTabComptes->Rafraichir();
}

QString TxVueFicheArticle::ComptesLire(int r, int c) const
{
    if (r < 0 || r >= FLignesComptes.size())
        return {};
    const TxCompteArticle& l = FLignesComptes[r];
    switch (c) {
    case 0:
        return QString::number(l.Taux, 'f', 2).replace(u'.', u',') + QStringLiteral(" %");
    case 1:
        return l.CodeTva;
    case 2:
        return l.LibelleTva;
    case 3:
        return l.CompteVente;
    case 4:
        return l.CompteAchat;
    case 5:
        return !l.Propose ? Traduire("cet article") : l.ProposeParFamille ? Traduire("sa famille")
                                                                            : Traduire("paramétrage TVA");
    default:
        return {};
    }
}

bool TxVueFicheArticle::ComptesEcrire(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FLignesComptes.size() || (c != 3 && c != 4))
        return false;
    QString v = Rogner(texte).toUpper();
    static const QRegularExpression code(QStringLiteral("^[A-Z0-9]{0,20}$"));
    if (!code.match(v).hasMatch()) {
        message = Traduire("Un compte ne porte que des lettres et des chiffres.");
        return false;
    }
    if (!v.isEmpty())
        v = AjusterCompte(v);
    TxCompteArticle& l = FLignesComptes[r];
    QString& compte = c == 3 ? l.CompteVente : l.CompteAchat;
    const QString& propose = c == 3 ? l.ProposeVente : l.ProposeAchat;
    compte = v;
    if (v.isEmpty()) {
        compte = propose;
        if (!propose.isEmpty())
            message = Format(Traduire("Revenu au paramétrage TVA : %s"), {propose});
    }
    FArticle.DefinirCompte(l.CodeTva, l.CompteVente, l.CompteAchat, l.ProposeVente, l.ProposeAchat);
    l.Propose = Egaux(l.CompteVente, l.ProposeVente) && Egaux(l.CompteAchat, l.ProposeAchat);
    MarquerModifiee();
    FTabComptes->Rafraichir();
    return true;
}

void TxVueFicheArticle::FamilleChange()
{
    if (EnChargement())
        return;
    MarquerModifiee();
    const QString f = FLsFamille->Valeur();
    FArticle.Famille = f;
    if (f.isEmpty()) {
        RemplirComptes();
        return;
    }
    int n = 0;
    for (const TxCompteArticle& l : FLignesComptes) {
        QString v, a;
        if (TxFamillesArticle::ComptesHerites(f, l.CodeTva, v, a) && (!v.isEmpty() || !a.isEmpty()))
            ++n;
    }
    if (n > 0
        && Confirmer(Traduire("Voulez-vous récupérer les informations par défaut de la famille ?") + QStringLiteral("\n\n")
                     + Format(Traduire("Elle impose des comptes comptables pour %d taux de TVA : ceux de l'article "
                                       "seront remplacés."),
                              {n})))
        TxArticles::AppliquerComptesFamille(FArticle, f);
    RemplirComptes();
}

} // namespace zov
