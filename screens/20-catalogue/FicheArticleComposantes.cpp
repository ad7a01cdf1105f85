// The article form's components page: the articles a composed article or a
// nomenclature is made of, typed by code or searched, with their quantity,
// the text printed for them and their prices.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Tarifs.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>

namespace zov {

QScrollArea* NouvellePageFiche(QWidget*& contenu);

namespace {

Monnaie CoutLigne(const TxComposanteArticle& l)
{
    TxPrixArticle p;
    p.DernierPrixAchat = l.DernierPrixAchat;
    p.Pamp = l.Pamp;
    p.Valorisation = l.Valorisation;
    p.Frais = l.Frais;
    p.PrixRevientRef = l.PrixRevientRef;
    return TxTarifs::CoutDeBase(p);
}

QString Montant(Monnaie m) { return FormaterMontantSymbole(m); }

} // namespace

void TxVueFicheArticle::ConstruireComposantes()
{
    QWidget* p = nullptr;
    QScrollArea* page = NouvellePageFiche(p);
    FEtiCumulCompo = xPlacer(new TZov_Etiquette, p, 440, 10, 360, 20);
    FEtiCumulCompo->SetRole(TxRoleTexte::rtFaible);
    FEtiCumulCompo->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    FTabCompo = xPlacer(new TZov_Tableau, p, 20, 34, 780, 332);
    FTabCompo->setObjectName(QStringLiteral("Composantes"));
    FTabCompo->SetLignesLibres(true);
    FTabCompo->SetMessageVide(Traduire("Aucune composante : tapez un code article, ou cherchez avec la loupe."));
    TxColonneTableau code = ColonneTableau(QStringLiteral("CODE"), Traduire("Code article"), 116, ceTexte);
    code.Fixe = code.Recherche = code.Majuscules = true;
    code.LongueurMax = 40;
    code.Indice = Traduire("Code ou recherche…");
    TxColonneTableau libelle = ColonneTableau(QStringLiteral("LIBELLE"), Traduire("Libellé"), 134, ceFige);
    libelle.Fixe = true;
    TxColonneTableau designation =
        ColonneTableau(QStringLiteral("DESIGNATION"), Traduire("Désignation sur le document"), 130, ceTexte);
    designation.LongueurMax = 120;
    designation.Indice = Traduire("Vide : le libellé");
    TxColonneTableau qte = ColonneTableau(QStringLiteral("QTE"), Traduire("Quantité"), 64, ceNombre);
    qte.Decimales = 4;
    qte.Droite = true;
    TxColonneTableau impr = ColonneTableau(QStringLiteral("IMPR"), Traduire("Impr."), 46, ceCase);
    impr.Bulle = Traduire("Imprimer cette composante sur les documents");
    auto droite = [](const char* cle, const QString& titre, int largeur) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
        c.Droite = true;
        return c;
    };
    FTabCompo->DefinirColonnes({code, libelle, designation, qte,
                                ColonneTableau(QStringLiteral("UNITE"), Traduire("U."), 36, ceFige), impr,
                                droite("PA", Traduire("Der. PA"), 78), droite("PR", Traduire("Px revient"), 80),
                                droite("PV", Traduire("PV HT"), 80)});
    FTabCompo->OnLireCellule = [this](QObject*, int r, int c) { return CompoLire(r, c); };
    FTabCompo->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return CompoEcrire(r, c, v, m);
    };
    FTabCompo->OnNouvelleLigne = [this](QObject*) {
        if (Consultation())
            return false;
        AssurerComposanteVide();
        return true;
    };
    FTabCompo->OnLigneVide = [this](QObject*, int r) {
        return r >= 0 && r < FArticle.Composantes.size() && FArticle.Composantes[r].IdComposant < 1;
    };
    FTabCompo->OnLigneChangee = [this](QObject*, int r) {
        FBtCompoRetirer->setEnabled(!Consultation() && r >= 0 && r < FArticle.Composantes.size()
                                    && FArticle.Composantes[r].IdComposant > 0);
    };
    FTabCompo->OnProposer = [this](QObject*, int, int c, const QString& texte) {
        QVector<TxCodeLibelle> r;
        const QString t = Rogner(texte);
        if (c != 0 || t.isEmpty())
            return r;
        try {
            auto q = Connexion().Requete(QStringLiteral(
                "SELECT FIRST 12 CODE, LIBELLE FROM ARTICLES WHERE COALESCE(ACTIF, TRUE) AND TYPE_ARTICLE NOT IN "
                "('COMPOSE', 'TEXTE') AND ID_ARTICLE <> :MOI AND (UPPER(CODE) LIKE CAST(:F AS VARCHAR(250)) OR "
                "UPPER(LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY CODE"));
            q->Lier(QStringLiteral("MOI"), FArticle.Id);
            q->Lier(QStringLiteral("F"), u'%' + QLocale().toUpper(t) + u'%');
            for (bool l = q->Ouvrir(); l; l = q->Suivant())
                r.push_back({q->Champ(0).Texte(), q->Champ(1).Texte()});
        } catch (const EZov&) {
            r.clear(); // proposals only: nothing shown
        }
        return r;
    };
    FTabCompo->OnRecherche = [this](QObject*, int ligne, int c, const QString& texte) {
        if (c != 0 || ligne < 0 || ligne >= FArticle.Composantes.size())
            return;
        TxLigneChoix choisi;
        const QString sql = QStringLiteral("SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE FROM ARTICLES A "
                                           "WHERE A.ID_ARTICLE <> %1 AND COALESCE(A.ACTIF, TRUE) AND A.TYPE_ARTICLE "
                                           "NOT IN ('COMPOSE', 'TEXTE') AND (UPPER(A.CODE) LIKE CAST(:F AS "
                                           "VARCHAR(250)) OR UPPER(A.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) "
                                           "ORDER BY A.CODE FETCH FIRST 200 ROWS ONLY")
                                .arg(FArticle.Id);
        if (!xChoisirParmiArticles(Traduire("Article à ajouter en composante"), sql, choisi, texte, QStringLiteral("A")))
            return;
        if (FArticle.Composantes[ligne].IdComposant == choisi.Id) {
            FTabCompo->AllerA(ligne, 3, false);
            return;
        }
        QString m;
        if (PoserComposante(ligne, choisi.Id, m)) {
            FTabCompo->Dire(QString(), false);
            FTabCompo->AllerA(ligne, 3, false);
        } else {
            FTabCompo->Dire(m, true);
        }
    };
    FBtCompoRetirer = AjouterBouton(p, Traduire("Retirer"), 20, 388, 92, TxGenreBouton::gbDanger);
    FBtCompoRetirer->setObjectName(QStringLiteral("RetirerComposante"));
    FBtCompoRetirer->SetGlyphe(0xE74D);
    FBtCompoRetirer->setEnabled(false);
    FBtCompoRetirer->OnClick = [this](QObject*) { CompoRetirer(); };
    p->setMinimumSize(Echelle(820), Echelle(430));
    Sections()->Ajouter(QStringLiteral("COMPOSANTES"), Traduire("Composantes"), page, 0xE7B8);
}

void TxVueFicheArticle::AssurerComposanteVide()
{
    auto& c = FArticle.Composantes;
    if (!Consultation() && (c.isEmpty() || c.last().IdComposant > 0)) {
        TxComposanteArticle l;
        l.Quantite = 1;
        l.Decimales = 2;
        l.Imprimer = true;
        c.append(l);
    }
    FTabCompo->SetNbLignes(int(c.size()));
    FTabCompo->Rafraichir();
}

void TxVueFicheArticle::ChargerComposantes()
{
    FTabCompo->AbandonnerSaisie();
    FTabCompo->SetLectureSeule(Consultation());
    AssurerComposanteVide();
    FBtCompoRetirer->setEnabled(false);
    CompoTotaux();
}

void TxVueFicheArticle::CompoTotaux()
{
    int n = 0;
    Monnaie achat;
    for (const TxComposanteArticle& l : FArticle.Composantes)
        if (l.IdComposant > 0) {
            ++n;
            achat = achat + Monnaie::DepuisDouble(l.DernierPrixAchat.VersDouble() * l.Quantite);
        }
    FEtiCumulCompo->SetTexte(Format(TraduirePluriel("%d composante — cumul des derniers prix d'achat : %s",
                                                    "%d composantes — cumul des derniers prix d'achat : %s", n),
                                    {n, Montant(achat)}));
}

QString TxVueFicheArticle::CompoLire(int r, int c) const
{
    if (r < 0 || r >= FArticle.Composantes.size() || FArticle.Composantes[r].IdComposant <= 0)
        return {};
    const TxComposanteArticle& l = FArticle.Composantes[r];
    switch (c) {
    case 0:
        return l.CodeComposant;
    case 1:
        return l.LibelleComposant;
    case 2:
        return l.Designation;
    case 3:
        return TexteQuantite(l.Quantite, 0);
    case 4:
        return l.UniteComposant;
    case 5:
        return l.Imprimer ? QStringLiteral("1") : QString();
    case 6:
        return Montant(l.DernierPrixAchat);
    case 7:
        return Montant(CoutLigne(l));
    case 8:
        return Montant(l.PrixVenteHt);
    default:
        return {};
    }
}

bool TxVueFicheArticle::CompoEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FArticle.Composantes.size())
        return false;
    const QString v = Rogner(valeur);
    TxComposanteArticle& l = FArticle.Composantes[r];
    if (l.IdComposant <= 0 && (c != 0 || v.isEmpty()))
        return true;
    switch (c) {
    case 0: {
        if (v.isEmpty() || v.compare(l.CodeComposant, Qt::CaseInsensitive) == 0)
            return true;
        const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE UPPER(CODE) = ?"),
                                                      {QLocale().toUpper(v)}, 0);
        if (id > 0)
            return PoserComposante(r, id, message);
        message = Format(Traduire("Aucun article « %s ». Choisissez dans la liste qui se déroule en tapant, ou cliquez "
                                  "sur la loupe (F4) pour chercher."),
                         {v});
        return false;
    }
    case 2:
        l.Designation = v;
        break;
    case 3: {
        QString t = v;
        t.replace(u',', u'.');
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        if (t.isEmpty())
            return true;
        bool ok = false;
        const double q = t.toDouble(&ok);
        if (!ok) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (q <= 0) {
            message = Traduire("La quantité est strictement positive.");
            return false;
        }
        l.Quantite = q;
        break;
    }
    case 5:
        l.Imprimer = !v.isEmpty() && v != QLatin1String("0");
        break;
    default:
        return true;
    }
    CompoTotaux();
    MarquerModifiee();
    return true;
}

bool TxVueFicheArticle::PoserComposante(int ligne, int32_t idArticle, QString& message)
{
    message.clear();
    auto& c = FArticle.Composantes;
    if (ligne < 0 || ligne >= c.size())
        return false;
    if (FArticle.Id > 0 && idArticle == FArticle.Id) {
        message = Traduire("Un article ne peut pas se contenir lui-même.");
        return false;
    }
    for (int i = 0; i < c.size(); ++i)
        if (i != ligne && c[i].IdComposant == idArticle) {
            message = Traduire("Cet article est déjà une composante.");
            return false;
        }
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, TYPE_ARTICLE, COALESCE(UNITE_VENTE, ''), COALESCE(DERNIER_PRIX_ACHAT, 0), "
        "COALESCE(ACTIF, TRUE), COALESCE(PAMP, 0), COALESCE(FRAIS, 0), COALESCE(PRIX_REVIENT_REF, 0), "
        "COALESCE(VALORISATION, ''), COALESCE(PRIX_BASE_HT, 0) FROM ARTICLES WHERE ID_ARTICLE = :ID"));
    q->Lier(QStringLiteral("ID"), idArticle);
    if (!q->Ouvrir()) {
        message = Traduire("Cet article n'existe plus.");
        return false;
    }
    const QString code = Rogner(q->Champ(0).Texte());
    const QString type = Rogner(q->Champ(2).Texte());
    if (!q->Champ(5).Booleen()) {
        message = Format(Traduire("%s est inactif."), {code});
        return false;
    }
    if (type.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) == 0) {
        message = Traduire("Un article composé ne peut pas être composante : il n'a ni prix ni stock.");
        return false;
    }
    if (TypeTexte(type)) {
        message = Traduire("Un texte standard ne peut pas être composante.");
        return false;
    }
    TxComposanteArticle& l = c[ligne];
    l.IdComposant = idArticle;
    l.CodeComposant = code;
    l.LibelleComposant = Rogner(q->Champ(1).Texte());
    l.TypeComposant = type;
    l.UniteComposant = Rogner(q->Champ(3).Texte());
    l.DernierPrixAchat = q->Champ(4).Devise();
    l.Pamp = q->Champ(6).Devise();
    l.Frais = q->Champ(7).Devise();
    l.PrixRevientRef = q->Champ(8).Devise();
    l.Valorisation = Rogner(q->Champ(9).Texte());
    l.PrixVenteHt = q->Champ(10).Devise();
    if (l.Quantite <= 0)
        l.Quantite = 1;
    if (l.Decimales <= 0)
        l.Decimales = 2;
    AssurerComposanteVide();
    CompoTotaux();
    MarquerModifiee();
    return true;
}

void TxVueFicheArticle::CompoRetirer()
{
    const int r = FTabCompo->LigneCourante();
    auto& c = FArticle.Composantes;
    if (Consultation() || r < 0 || r >= c.size() || c[r].IdComposant <= 0)
        return;
    if (!Confirmer(Format(Traduire("Retirer « %s » des composantes ?"), {c[r].CodeComposant})))
        return;
    FTabCompo->AbandonnerSaisie();
    c.removeAt(r);
    AssurerComposanteVide();
    FTabCompo->AllerA(std::min<int>(r, int(c.size()) - 1), 0, false);
    CompoTotaux();
    MarquerModifiee();
}

} // namespace zov
