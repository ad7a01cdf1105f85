// The article form's prices by price type: one selling rule per active
// price type (and per range combination), a fixed price or a coefficient on
// the reference cost, a discount, tiers, a rounding policy. A type without a
// line sells at the base price. The lines are written with the article.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/Paliers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QScrollArea>

namespace zov {

QScrollArea* NouvellePageFiche(QWidget*& contenu);

namespace {

const char* const Modes[] = {"UNIQUE", "NET_QTE", "REMISE_QTE", "COEF_QTE", "REMISE_MT", "REMISE"};

bool ModeRemise(const QString& m)
{
    return m == QLatin1String("REMISE") || m == QLatin1String("REMISE_QTE") || m == QLatin1String("REMISE_MT");
}

enum { ctType, ctMode, ctCoef, ctPrix, ctRemise, ctArrondi, ctGrille, ctMargePct, ctMarge };

QVector<TxColonneTableau> ColonnesTarifs(int decimalesPrix)
{
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, int decimales = 0,
                      bool droite = false) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.Decimales = decimales;
        c.Droite = droite;
        return c;
    };
    TxColonneTableau type = colonne("TYPE", Traduire("Type de tarif"), 150, ceFige);
    type.Fixe = true;
    TxColonneTableau mode = colonne("MODE", Traduire("Mode"), 170, ceListe);
    for (const char* m : Modes)
        mode.Elements.push_back({QString::fromLatin1(m), TxTarifs::LibelleMode(QString::fromLatin1(m)), 0,
                                 TxTarifs::LibelleMode(QString::fromLatin1(m))});
    TxColonneTableau remise = colonne("REMISE", Traduire("Remise %"), 76, ceNombre, 2, true);
    remise.Minimum = -100;
    remise.Maximum = 100;
    TxColonneTableau arrondi = colonne("ARRONDI", Traduire("Arrondi"), 130, ceListe);
    arrondi.Elements.push_back({QStringLiteral("AUCUN"), Traduire("Aucun")});
    for (const TxCodeLibelle& p : TxReferences::PolitiquesArrondi())
        arrondi.Elements.push_back({p.Code, p.Code + QStringLiteral(" - ") + p.Libelle});
    return {type,
            mode,
            colonne("COEF", Traduire("Coefficient"), 84, ceNombre, 4, true),
            colonne("PRIX", Traduire("Prix"), 96, ceMontant, decimalesPrix, true),
            remise,
            arrondi,
            colonne("GRILLE", Traduire("Grille"), 76, ceFige),
            colonne("MARGE_PCT", Traduire("Marge %"), 76, ceFige, 0, true),
            colonne("MARGE", Traduire("Marge"), 90, ceFige, 0, true)};
}

} // namespace

void TxVueFicheArticle::ConstruirePageTarifs()
{
    QWidget* p = nullptr;
    QScrollArea* page = NouvellePageFiche(p);
    auto* e = xPlacer(new TZov_Etiquette, p, 20, 12, 780, 40);
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    e->SetTexte(Traduire("Une ligne par type de tarif. Vide, le type vend au prix de base de la fiche ; un prix ou un "
                         "coefficient la crée. Le coefficient s'applique au prix de revient de référence, le dernier des "
                         "deux saisi fait foi ; la marge se mesure contre ce prix de revient."));
    FLsGammeTarif = xPlacer(new TZov_ListeDeroulante, p, 20, 58, 380, 72);
    FLsGammeTarif->setObjectName(QStringLiteral("GammeTarif"));
    FLsGammeTarif->SetTitre(Traduire("Combinaison de gamme"));
    FLsGammeTarif->SetAvecCode(false);
    FLsGammeTarif->SetMessage(Traduire("Une combinaison sans ligne hérite de celles de l'article"));
    FLsGammeTarif->setVisible(false);
    FLsGammeTarif->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        if (!FTabTarifs->ValiderSaisie()) {
            // The grid never shows one combination's lines under another's name.
            FLsGammeTarif->SetValeur(FGammeTarifMontree);
            return;
        }
        RangerTarifs();
    };
    FTabTarifs = xPlacer(new TZov_Tableau, p, 20, 58, 780, 190);
    FTabTarifs->setObjectName(QStringLiteral("Tarifs"));
    FTabTarifs->SetLignesLibres(false);
    FTabTarifs->SetEntreeAvance(true);
    FTabTarifs->SetMessageVide(Traduire("Aucun type de tarif actif : créez-en dans Catalogue ▸ Types de tarifs."));
    FTabTarifs->DefinirColonnes(ColonnesTarifs(FDecimalesPrix));
    FTabTarifs->OnLireCellule = [this](QObject*, int r, int c) { return TarifsLire(r, c); };
    FTabTarifs->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return TarifsEcrire(r, c, v, m);
    };
    FTabTarifs->OnCelluleFigee = [this](QObject*, int r, int c) { return TarifFige(r, c); };
    FTabTarifs->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        const int i = r >= 0 && r < FTarifsRangs.size() ? FTarifsRangs[r] : -1;
        if (r < 0 || r >= FTypesTarif.size())
            return;
        if (i < 0) {
            texte = Couleurs().TexteFaible;
            return;
        }
        Monnaie prix, marge;
        double pct = 0;
        TxTarifs::ApercuPrix(ReglesEffectives(FTarifs[i].Regles, r), 1, CoutDeBaseFiche(), FTypesTtc[r], TauxTvaChoisi(),
                             prix, marge, pct);
        if (marge < Monnaie())
            texte = Couleurs().Alerte;
    };
    FTabTarifs->OnLigneChangee = [this](QObject*, int) {
        MajBoutonsTarif();
        MajDetailTarif();
    };
    FBtTarifGrille = AjouterBouton(p, Traduire("Grille des paliers…"), 20, 258, 200, TxGenreBouton::gbDiscret);
    FBtTarifGrille->setObjectName(QStringLiteral("GrillePaliers"));
    FBtTarifGrille->SetGlyphe(0xE70F);
    FBtTarifGrille->OnClick = [this](QObject*) { OuvrirGrillePaliers(); };
    FBtTarifExceptions = AjouterBouton(p, Traduire("Exceptions tarifaires…"), 240, 258, 220, TxGenreBouton::gbDiscret);
    FBtTarifExceptions->setObjectName(QStringLiteral("ExceptionsTarif"));
    FBtTarifExceptions->SetGlyphe(0xE8EC);
    FBtTarifExceptions->OnClick = [this](QObject*) { OuvrirExceptions(); };
    FBtTarifRetirer = AjouterBouton(p, Traduire("Retirer le tarif"), 480, 258, 180, TxGenreBouton::gbDiscret);
    FBtTarifRetirer->setObjectName(QStringLiteral("RetirerTarif"));
    FBtTarifRetirer->SetGlyphe(0xE74D);
    FBtTarifRetirer->OnClick = [this](QObject*) { RetirerTarif(); };
    FEtiTarifDetail = xPlacer(new TZov_Etiquette, p, 20, 300, 780, 60);
    FEtiTarifDetail->setObjectName(QStringLiteral("DetailTarif"));
    FEtiTarifDetail->SetRole(TxRoleTexte::rtFaible);
    FEtiTarifDetail->SetMultiligne(true);
    p->setMinimumSize(Echelle(820), Echelle(450));
    Sections()->Ajouter(QStringLiteral("TARIFS"), Traduire("Tarifs"), page, 0xE7BF);
}

void TxVueFicheArticle::ChargerTarifs()
{
    FTabTarifs->AbandonnerSaisie();
    FTarifsSupprimes.clear();
    FTypesTarif = TxReferences::TypesTarif();
    FTypesTtc.clear();
    FTypesArrondi.clear();
    for (const TxCodeLibelle& t : FTypesTarif) {
        const TxTypeTarif f = TxTypesTarif::Lire(t.Code);
        FTypesTtc << f.Ttc;
        FTypesArrondi << f.Arrondi;
    }
    // A new article and a copy start without lines.
    FTarifs = FArticle.Existant ? TxTarifs::LignesArticle(FArticle.Id) : QVector<TxLigneTarif>();
    FTabTarifs->DefinirColonnes(ColonnesTarifs(FDecimalesPrix));
    RemplirCombinaisonsTarif();
    FTabTarifs->SetLectureSeule(Consultation());
    RangerTarifs();
    ConstruireMatrice();
}

void TxVueFicheArticle::RemplirCombinaisonsTarif()
{
    // The combinations of the ranges in force on the form, saved or not.
    FCombinaisons.clear();
    if (TypeGamme(FArticle.TypeArticle))
        for (const TxCombinaisonArticle& c : FCombos)
            FCombinaisons.push_back({c.Id1, c.Id2, c.Libelle});
    FLsGammeTarif->Vider();
    FLsGammeTarif->Ajouter(QStringLiteral("0:0"), Traduire("L'article, toutes gammes"));
    for (const TxCombinaisonGamme& c : FCombinaisons)
        FLsGammeTarif->Ajouter(QStringLiteral("%1:%2").arg(c.Id1).arg(c.Id2), c.Libelle);
    FLsGammeTarif->SetValeur(QStringLiteral("0:0"));
    const bool avec = !FCombinaisons.isEmpty();
    FLsGammeTarif->setVisible(avec);
    const int d = avec ? 80 : 0;
    QWidget* p = FTabTarifs->parentWidget();
    const int ppp = PixelsParPouce(p);
    auto placer = [ppp](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(zov::Echelle(x, ppp), zov::Echelle(y, ppp), zov::Echelle(l, ppp), zov::Echelle(h, ppp));
    };
    placer(FTabTarifs, 20, 58 + d, 780, 190);
    placer(FBtTarifGrille, 20, 258 + d, 200, 32);
    placer(FBtTarifExceptions, 240, 258 + d, 220, 32);
    placer(FBtTarifRetirer, 480, 258 + d, 180, 32);
    placer(FEtiTarifDetail, 20, 300 + d, 780, 60);
}

void TxVueFicheArticle::CombinaisonTarifCourante(int32_t& id1, int32_t& id2) const
{
    const QString cle = FLsGammeTarif->Valeur();
    const int i = cle.indexOf(u':');
    id1 = i < 0 ? 0 : cle.left(i).toInt();
    id2 = i < 0 ? 0 : cle.mid(i + 1).toInt();
}

void TxVueFicheArticle::RangerTarifs()
{
    int32_t id1 = 0, id2 = 0;
    CombinaisonTarifCourante(id1, id2);
    FGammeTarifMontree = FLsGammeTarif->Valeur();
    FTarifsRangs.clear();
    for (const TxCodeLibelle& t : FTypesTarif) {
        int trouve = -1;
        for (int i = 0; i < FTarifs.size() && trouve < 0; ++i)
            if (FTarifs[i].TypeTarif.compare(t.Code, Qt::CaseInsensitive) == 0 && FTarifs[i].IdLigneGamme1 == id1
                && FTarifs[i].IdLigneGamme2 == id2)
                trouve = i;
        FTarifsRangs << trouve;
    }
    FTabTarifs->SetNbLignes(int(FTypesTarif.size()));
    FTabTarifs->Rafraichir();
    MajBoutonsTarif();
    MajDetailTarif();
}

int TxVueFicheArticle::LigneDeTarif(int r, bool creer)
{
    if (r < 0 || r >= FTypesTarif.size())
        return -1;
    if (FTarifsRangs[r] >= 0 || !creer)
        return FTarifsRangs[r];
    TxLigneTarif l;
    l.Vider();
    l.IdArticle = FArticle.Id;
    l.TypeTarif = FTypesTarif[r].Code;
    CombinaisonTarifCourante(l.IdLigneGamme1, l.IdLigneGamme2);
    l.Regles.Arrondi = FTypesArrondi.value(r);
    FTarifs << l;
    FTarifsRangs[r] = int(FTarifs.size() - 1);
    return FTarifsRangs[r];
}

Monnaie TxVueFicheArticle::CoutDeBaseFiche() const { return TxTarifs::CoutDeBase(LirePrix()); }

TxReglesTarif TxVueFicheArticle::ReglesEffectives(const TxReglesTarif& regles, int r) const
{
    TxReglesTarif e = regles;
    if (regles.Prix.EstNul() && regles.Coefficient == 0) {
        // A line that only discounts works on the base price.
        e.PrixFixe = true;
        e.Prix = Monnaie::DepuisDouble(r >= 0 && r < FTypesTtc.size() && FTypesTtc[r] ? FGenerale->NbPrixTtc->Valeur()
                                                                                       : FGenerale->NbPrixHt->Valeur());
    }
    return e;
}

QString TxVueFicheArticle::FormaterPrix(Monnaie m) const { return FormaterNombre(m.VersDouble(), FDecimalesPrix); }

QString TxVueFicheArticle::TarifsLire(int r, int c) const
{
    if (r < 0 || r >= FTypesTarif.size())
        return {};
    if (c == ctType)
        return FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    const int i = FTarifsRangs.value(r, -1);
    if (i < 0)
        return {};
    const TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const Monnaie K = CoutDeBaseFiche();
    Monnaie prix, marge;
    double pct = 0;
    switch (c) {
    case ctMode:
        return R.Mode;
    case ctCoef:
        if (R.PrixFixe)
            return K > Monnaie() ? FormaterNombre(R.Prix.VersDouble() / K.VersDouble(), 4) : QString();
        return FormaterNombre(R.Coefficient, 4);
    case ctPrix:
        return FormaterPrix(R.Appliquer(K));
    case ctRemise:
        return ModeRemise(R.Mode) ? FormaterNombre(R.Remise, 2) : QString();
    case ctArrondi:
        return R.Arrondi;
    case ctGrille:
        return R.AGrille() ? Format(TraduirePluriel("%d palier", "%d paliers", int(R.Paliers.size())),
                                    {int(R.Paliers.size())})
                           : QString();
    case ctMargePct:
    case ctMarge:
        TxTarifs::ApercuPrix(R, 1, K, FTypesTtc[r], TauxTvaChoisi(), prix, marge, pct);
        return c == ctMarge ? FormaterPrix(marge) : FormaterNombre(pct, 2);
    default:
        return {};
    }
}

bool TxVueFicheArticle::TarifFige(int r, int c)
{
    const int i = r >= 0 && r < FTarifsRangs.size() ? FTarifsRangs[r] : -1;
    if (i < 0)
        return c == ctRemise || c == ctArrondi;
    const bool remise = ModeRemise(FTarifs[i].Regles.Mode);
    return ((c == ctCoef || c == ctPrix) && remise) || (c == ctRemise && !remise);
}

bool TxVueFicheArticle::TarifsEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FTypesTarif.size())
        return false;
    if (!Autorise(Cle(), dModifier)) {
        message = Traduire("Vous n'avez pas le droit de modifier cet article.");
        return false;
    }
    const QString v = Rogner(valeur);
    const bool aLigne = FTarifsRangs.value(r, -1) >= 0;
    if (c == ctMode) {
        if (v.isEmpty()) {
            if (!aLigne)
                return true;
            message = Traduire("Pour ôter ce tarif, utilisez « Retirer le tarif ».");
            return false;
        }
        const QString m = v.toUpper();
        bool connu = false;
        for (const char* k : Modes)
            connu = connu || m == QLatin1String(k);
        if (!connu) {
            message = Traduire("Mode inconnu.");
            return false;
        }
        TxReglesTarif& R = FTarifs[LigneDeTarif(r, true)].Regles;
        R.Mode = m;
        if (!R.AGrille())
            R.Paliers.clear();
    } else if (c == ctArrondi) {
        if (v.isEmpty() && !aLigne)
            return true;
        FTarifs[LigneDeTarif(r, true)].Regles.Arrondi =
            v.compare(QLatin1String("AUCUN"), Qt::CaseInsensitive) == 0 ? QString() : v.toUpper();
    } else if (c == ctCoef || c == ctPrix || c == ctRemise) {
        double n = 0;
        if (!xLireDecimal(v, n)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (v.isEmpty() && !aLigne)
            return true;
        if (c != ctRemise && n < 0) {
            message = Traduire("Pas de valeur négative.");
            return false;
        }
        if (c == ctRemise && (n < -100 || n > 100)) {
            message = Traduire("Entre -100 et 100.");
            return false;
        }
        TxReglesTarif& R = FTarifs[LigneDeTarif(r, true)].Regles;
        const Monnaie K = CoutDeBaseFiche();
        if (c == ctCoef) {
            R.Coefficient = n;
            R.PrixFixe = false;
            R.Prix = R.Appliquer(K);
        } else if (c == ctPrix) {
            R.Prix = Monnaie::DepuisDouble(n);
            R.PrixFixe = true;
            R.Coefficient = K > Monnaie() ? n / K.VersDouble() : 0;
        } else {
            R.Remise = n;
        }
    } else {
        return false;
    }
    MarquerModifiee();
    FTabTarifs->Rafraichir();
    MajDetailTarif();
    if (c != ctArrondi)
        MajBoutonsTarif();
    return true;
}

void TxVueFicheArticle::MajBoutonsTarif()
{
    const int i = LigneDeTarif(FTabTarifs->LigneCourante(), false);
    FBtTarifGrille->setEnabled(!Consultation() && i >= 0 && FTarifs[i].Regles.AGrille());
    FBtTarifRetirer->setEnabled(!Consultation() && i >= 0);
    FBtTarifExceptions->setEnabled(FArticle.Existant); // a new article first gets saved
}

void TxVueFicheArticle::OuvrirExceptions()
{
    if (!FArticle.Existant)
        return;
    xEditerExceptionsArticle(FArticle.Id, Format(QStringLiteral("%s - %s"), {FArticle.Code, FArticle.Libelle}),
                             FArticle.Famille, FCombinaisons, CoutDeBaseFiche(), TauxTvaChoisi(), Consultation());
}

void TxVueFicheArticle::MajDetailTarif()
{
    const int r = FTabTarifs->LigneCourante();
    if (r < 0 || r >= FTypesTarif.size()) {
        FEtiTarifDetail->SetTexte(QString());
        return;
    }
    const QString type = FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    const int i = FTarifsRangs.value(r, -1);
    if (i < 0) {
        const QString cle = FLsGammeTarif->Valeur();
        FEtiTarifDetail->SetTexte(
            cle.isEmpty() || cle == QLatin1String("0:0")
                ? Format(Traduire("%s : pas de ligne, le prix de base de la fiche s'applique (%s HT)."),
                         {type, FormaterPrix(Monnaie::DepuisDouble(FGenerale->NbPrixHt->Valeur()))})
                : Format(Traduire("%s : pas de prix propre, la combinaison hérite du tarif de l'article, puis de son prix "
                                  "de base."),
                         {FLsGammeTarif->Libelle()}));
        return;
    }
    const TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const Monnaie K = CoutDeBaseFiche();
    Monnaie prix, marge;
    double pct = 0;
    TxTarifs::ApercuPrix(R, 1, K, FTypesTtc[r], TauxTvaChoisi(), prix, marge, pct);
    QString t = Format(Traduire("%s : %s. Prix de référence %s%s, prix de revient de référence %s, marge %s (%s %%)."),
                       {type, R.LibelleMode(), FormaterPrix(R.Appliquer(K)),
                        FTypesTtc[r] ? QStringLiteral(" TTC") : QStringLiteral(" HT"), FormaterPrix(K), FormaterPrix(marge),
                        FormaterNombre(pct, 2)});
    if (R.AGrille()) {
        if (R.Paliers.isEmpty()) {
            t += Traduire(" Grille vide : la ligne vaut pour toute quantité.");
        } else {
            QStringList paliers;
            for (int k = 0; k < R.Paliers.size() && k < 6; ++k)
                paliers << QStringLiteral("%1 → %2")
                               .arg(FormaterNombre(R.Paliers[k].Borne, 2), FormaterNombre(R.Paliers[k].Valeur.VersDouble(), 2));
            if (R.Paliers.size() > 6)
                paliers << QStringLiteral("…");
            t += Traduire(" Grille : ") + paliers.join(QStringLiteral(" ; ")) + QStringLiteral(".");
        }
    }
    FEtiTarifDetail->SetTexte(t);
}

void TxVueFicheArticle::OuvrirGrillePaliers()
{
    if (!FTabTarifs->ValiderSaisie())
        return;
    const int r = FTabTarifs->LigneCourante();
    const int i = LigneDeTarif(r, false);
    if (i < 0 || !FTarifs[i].Regles.AGrille())
        return;
    TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const QString type = FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    if (!xEditerPaliers(R, CoutDeBaseFiche(), FTypesTtc[r], TauxTvaChoisi(), Format(Traduire("Grille du tarif %s"), {type})))
        return;
    FTarifs[i].Regles.Paliers = R.Paliers; // only the tiers come back
    MarquerModifiee();
    FTabTarifs->Rafraichir();
    MajDetailTarif();
}

void TxVueFicheArticle::RetirerTarif()
{
    FTabTarifs->AbandonnerSaisie();
    const int i = LigneDeTarif(FTabTarifs->LigneCourante(), false);
    if (i < 0 || Consultation())
        return;
    if (FTarifs[i].Id > 0)
        FTarifsSupprimes << FTarifs[i].Id;
    FTarifs.removeAt(i);
    MarquerModifiee();
    RangerTarifs();
}

void TxVueFicheArticle::EnregistrerTarifs(int32_t idArticle) const
{
    // On copies, inside the article's transaction: a refusal leaves the form's lines as they were.
    for (int32_t id : FTarifsSupprimes)
        TxTarifs::Supprimer(id);
    QVector<TxLigneTarif> lignes = FTarifs;
    for (TxLigneTarif& l : lignes) {
        l.IdArticle = idArticle;
        bool garder = true;
        if (l.IdLigneGamme1 > 0) {
            garder = false;
            for (const TxCombinaisonGamme& c : FCombinaisons)
                garder = garder || (c.Id1 == l.IdLigneGamme1 && c.Id2 == l.IdLigneGamme2);
        }
        if (garder && l.Regles.EstVide())
            garder = false;
        if (garder)
            TxTarifs::Enregistrer(l);
        else if (l.Id > 0)
            TxTarifs::Supprimer(l.Id);
    }
}

} // namespace zov
