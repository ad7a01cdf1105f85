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
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>

#include <cmath>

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

// Halves to the even neighbour, as amounts are rounded everywhere on this page.
double Arrondi2(double v) { return std::nearbyint(v * 100) / 100; }

Monnaie Produit(Monnaie m, double quantite) { return Monnaie::DepuisDouble(m.VersDouble() * quantite); }

} // namespace

void TxVueFicheArticle::ConstruireComposantes()
{
    QWidget* p = nullptr;
    QScrollArea* page = NouvellePageFiche(p);
    FEtiCumulCompo = xPlacer(new TZov_Etiquette, p, 440, 10, 360, 20);
    FEtiCumulCompo->setObjectName(QStringLiteral("CumulComposantes"));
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

    // A composed article carries its own VAT code, accounts and price.
    FLsCompoTva = xPlacer(new TZov_ListeDeroulante, p, 20, 8, 190, 72);
    FLsCompoTva->setObjectName(QStringLiteral("CompoTva"));
    FLsCompoTva->SetTitre(Traduire("Code TVA"));
    FLsCompoTva->OnChange = [this](QObject*) { CompoTvaChange(); };
    FChCompoVente = xPlacer(new TZov_Champ, p, 220, 8, 150, 72);
    FChCompoVente->setObjectName(QStringLiteral("CompoVente"));
    FChCompoVente->SetTitre(Traduire("Compte de vente"));
    FChCompoAchat = xPlacer(new TZov_Champ, p, 380, 8, 150, 72);
    FChCompoAchat->setObjectName(QStringLiteral("CompoAchat"));
    FChCompoAchat->SetTitre(Traduire("Compte d'achat"));
    for (TZov_Champ* c : {FChCompoVente, FChCompoAchat}) {
        c->SetLongueurMax(20);
        c->SetMajuscules(true);
        c->OnChange = [this](QObject*) {
            if (!FCompoSync && !EnChargement())
                MarquerModifiee();
        };
    }
    FNbCompoHt = xPlacer(new TZov_Nombre, p, 550, 8, 120, 72);
    FNbCompoHt->setObjectName(QStringLiteral("CompoHt"));
    FNbCompoHt->SetTitre(Traduire("Prix de vente HT"));
    FNbCompoHt->OnChange = [this](QObject*) { CompoHtChange(); };
    FNbCompoTtc = xPlacer(new TZov_Nombre, p, 680, 8, 120, 72);
    FNbCompoTtc->setObjectName(QStringLiteral("CompoTtc"));
    FNbCompoTtc->SetTitre(Traduire("Prix de vente TTC"));
    FNbCompoTtc->OnChange = [this](QObject*) { CompoTtcChange(); };
    for (TZov_Nombre* n : {FNbCompoHt, FNbCompoTtc}) {
        n->SetDecimales(2);
        n->SetEstMontant(true);
    }
    FCbCompoImpose = xPlacer(new TZov_Case, p, 20, 84, 410, 24);
    FCbCompoImpose->setObjectName(QStringLiteral("CompoImpose"));
    FCbCompoImpose->SetLibelle(Traduire("Imposer aux composantes la TVA, le compte et le prix du composé"));
    FCbCompoImpose->OnChange = [this](QObject*) {
        if (!FCompoSync && !EnChargement())
            MarquerModifiee();
    };
    const QString intitules[7] = {Traduire("Total achat"), Traduire("Total revient"), Traduire("Total vente HT"),
                                  Traduire("Total TTC"),   Traduire("Marge"),         Traduire("Écart au prix"),
                                  Traduire("Marge au prix")};
    for (int i = 0; i < 7; ++i) {
        const int x = i <= 4 ? 124 + 95 * i : 138 + 95 * i;
        FEtiCompoTot[i] = xPlacer(new TZov_Etiquette, p, x, 374, 87, 16);
        FEtiCompoTot[i]->setObjectName(QStringLiteral("CompoIntitule%1").arg(i));
        FEtiCompoTot[i]->SetRole(TxRoleTexte::rtFaible);
        FEtiCompoTot[i]->SetTexte(intitules[i]);
        FEtiCompoTot[i]->setVisible(false);
        FNbCompoTot[i] = xPlacer(new TZov_Nombre, p, x, 392, 87, 24);
        FNbCompoTot[i]->setObjectName(QStringLiteral("CompoTotal%1").arg(i));
        FNbCompoTot[i]->SetCompact(true);
        FNbCompoTot[i]->SetDecimales(2);
        FNbCompoTot[i]->SetLectureSeule(true);
        FNbCompoTot[i]->setVisible(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{FLsCompoTva, FChCompoVente, FChCompoAchat, FNbCompoHt, FNbCompoTtc,
                                                      FCbCompoImpose})
        w->setVisible(false);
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
    Monnaie achat, revient, vente;
    for (const TxComposanteArticle& l : FArticle.Composantes)
        if (l.IdComposant > 0) {
            ++n;
            achat += Produit(l.DernierPrixAchat, l.Quantite);
            revient += Produit(CoutLigne(l), l.Quantite);
            vente += Produit(l.PrixVenteHt, l.Quantite);
        }
    if (!EstCompose()) {
        FEtiCumulCompo->SetTexte(Format(TraduirePluriel("%d composante — cumul des derniers prix d'achat : %s",
                                                        "%d composantes — cumul des derniers prix d'achat : %s", n),
                                        {n, Montant(achat)}));
        return;
    }
    FEtiCumulCompo->SetTexte(Format(TraduirePluriel("%d composante", "%d composantes", n), {n}));
    const Monnaie prix = Monnaie::DepuisDouble(FNbCompoHt->Valeur());
    const double totaux[7] = {achat.VersDouble(),
                              revient.VersDouble(),
                              vente.VersDouble(),
                              Arrondi2(vente.VersDouble() * (1 + TauxCompoTva() / 100)),
                              (vente - revient).VersDouble(),
                              (prix - vente).VersDouble(),
                              (prix - revient).VersDouble()};
    for (int i = 0; i < 7; ++i)
        FNbCompoTot[i]->SetValeur(totaux[i]);
    for (int i = 5; i < 7; ++i) {
        FEtiCompoTot[i]->setVisible(!prix.EstNul());
        FNbCompoTot[i]->setVisible(!prix.EstNul());
    }
    FNbCompoHt->SetMessage(prix.EstNul() ? Traduire("Vide : la somme") : QString());
}

bool TxVueFicheArticle::EstCompose() const
{
    return FArticle.TypeArticle.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) == 0;
}

double TxVueFicheArticle::TauxCompoTva() const
{
    const QString code = FLsCompoTva->Valeur();
    for (const TxTauxConnu& t : FTaux)
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Taux;
    return 0;
}

void TxVueFicheArticle::MontrerZonesCompose(bool montrer)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FLsCompoTva, FChCompoVente, FChCompoAchat, FNbCompoHt, FNbCompoTtc,
                                                      FCbCompoImpose})
        w->setVisible(montrer);
    const bool prix = FNbCompoHt->Valeur() != 0;
    for (int i = 0; i < 7; ++i) {
        const bool vu = montrer && (i < 5 || prix);
        FEtiCompoTot[i]->setVisible(vu);
        FNbCompoTot[i]->setVisible(vu);
    }
    const int d = Echelle(80);
    if (montrer != FCompoDecale) {
        QRect g = FTabCompo->geometry();
        if (montrer)
            g.adjust(0, d, 0, 0);
        else
            g.adjust(0, -d, 0, 0);
        FTabCompo->setGeometry(g);
        FCompoDecale = montrer;
    }
    const QRect g = FTabCompo->geometry();
    const int w = montrer ? std::min(Echelle(360), g.width()) : g.width();
    FEtiCumulCompo->setGeometry(g.right() + 1 - w, g.top() - Echelle(24), w, Echelle(20));
}

void TxVueFicheArticle::ChargerCompose()
{
    FCompoSync = true;
    FLsCompoTva->SetValeur(FArticle.CodeTva);
    FCompoCodeTva = FArticle.CodeTva;
    FNbCompoHt->SetValeur(FArticle.PrixBaseHt.VersDouble());
    FNbCompoTtc->SetValeur(!FArticle.PrixBaseTtc.EstNul() || FArticle.PrixBaseHt.EstNul()
                               ? FArticle.PrixBaseTtc.VersDouble()
                               : Arrondi2(FArticle.PrixBaseHt.VersDouble() * (1 + TauxCompoTva() / 100)));
    FCbCompoImpose->SetCoche(FArticle.ComposeImpose);
    AfficherComptesCompo();
    FCompoSync = false;
}

void TxVueFicheArticle::AfficherComptesCompo()
{
    const QString code = FLsCompoTva->Valeur();
    const bool a = !code.isEmpty() && FArticle.ACompte(code);
    const TxCompteArticle c = a ? FArticle.CompteDe(code) : TxCompteArticle();
    FChCompoVente->SetTexte(c.CompteVente);
    FChCompoAchat->SetTexte(c.CompteAchat);
}

void TxVueFicheArticle::ReleverCompose(TxArticle& a) const
{
    a.CodeTva = FLsCompoTva->Valeur();
    a.PrixBaseHt = Monnaie::DepuisDouble(FNbCompoHt->Valeur());
    a.PrixBaseTtc = Monnaie::DepuisDouble(FNbCompoTtc->Valeur());
    a.ComposeImpose = FCbCompoImpose->Coche();
    if (!a.CodeTva.isEmpty())
        a.DefinirCompte(a.CodeTva, Rogner(FChCompoVente->Texte()).toUpper(), Rogner(FChCompoAchat->Texte()).toUpper(),
                        QString(), QString());
}

void TxVueFicheArticle::CompoTvaChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    // The accounts typed for the former code stay with it.
    if (!FCompoCodeTva.isEmpty())
        FArticle.DefinirCompte(FCompoCodeTva, Rogner(FChCompoVente->Texte()).toUpper(),
                               Rogner(FChCompoAchat->Texte()).toUpper(), QString(), QString());
    FCompoCodeTva = FLsCompoTva->Valeur();
    AfficherComptesCompo();
    if (FNbCompoHt->Valeur() != 0)
        FNbCompoTtc->SetValeur(Arrondi2(FNbCompoHt->Valeur() * (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
}

void TxVueFicheArticle::CompoHtChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    FNbCompoTtc->SetValeur(Arrondi2(FNbCompoHt->Valeur() * (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
}

void TxVueFicheArticle::CompoTtcChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    FNbCompoHt->SetValeur(Arrondi2(FNbCompoTtc->Valeur() / (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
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
