// The article form's components page: the articles a composed article or a
// nomenclature is made of, typed by code or searched, with their quantity,
// the text printed for them and their prices.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Tarifs.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"

#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

// Copies the five cost fields of the line into an otherwise default TxPrixArticle and lets
// TxTarifs::CoutDeBase pick the cost. The choice of cost thus stays in one place, and both the
// cost price column and the cost total come from here.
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

// The product is made in double and turned back into Monnaie before it is summed, so the totals
// add up line amounts and not raw doubles.
Monnaie Produit(Monnaie m, double quantite) { return Monnaie::DepuisDouble(m.VersDouble() * quantite); }

// The count of lines over the grid's right end, beside the composed zones.
constexpr int LargeurCumul = 360;

} // namespace

// Only creates and places the controls; their handlers are set by ConstruireComposantes. The
// composed zones are laid out over the top of the grid and start hidden, so they must not be shown
// without MontrerZonesCompose, which moves the grid down to make room for them.
TxPageComposantesArticle::TxPageComposantesArticle(TxVueFiche* fiche) : QObject(fiche), FFiche(fiche)
{
    QWidget* p = nullptr;
    Page = PageDefilee(fiche, 820, 430, Qt::ScrollBarAlwaysOff, p);
    // The grid takes the page's width, its count right above it and its
    // button on the row below.
    TxBlocs b(fiche, p, {{.X = 20, .Largeur = 780, .Y = 34}}, 0);
    const TxColonneBloc& g = b.Colonnes()[0];
    // Ends flush with the grid: 20 + 780 - 360 puts its left edge at 440 and its right edge at
    // 800. MontrerZonesCompose sets its place again later.
    EtiCumul = xPlacer(new TZov_Etiquette, p, g.X + g.Largeur - LargeurCumul, g.Y - 24, LargeurCumul, 20);
    EtiCumul->setObjectName(QStringLiteral("CumulComposantes"));
    EtiCumul->SetRole(TxRoleTexte::rtFaible);
    EtiCumul->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    Tab = b.PoserEnBloc(0, new TZov_Tableau, 332);
    Tab->setObjectName(QStringLiteral("Composantes"));
    Tab->SetLignesLibres(true);
    Tab->SetMessageVide(Traduire("Aucune composante : tapez un code article, ou cherchez avec la loupe."));
    // The order given to DefinirColonnes is a contract: CompoLire and CompoEcrire switch on the
    // column's index, and AllerA(ligne, 3) means the quantity. Moving a column means changing
    // those numbers too. The widths add up to 764 of the grid's 780, which leaves 16 for the
    // scroll bar.
    TxColonneTableau code = ColonneTableau(QStringLiteral("CODE"), Traduire("Code article"), 112, ceTexte);
    code.Fixe = code.Recherche = code.Majuscules = true;
    code.LongueurMax = 40;
    code.Indice = Traduire("Code ou recherche…");
    TxColonneTableau libelle = ColonneTableau(QStringLiteral("LIBELLE"), Traduire("Libellé"), 134, ceFige);
    libelle.Fixe = true;
    TxColonneTableau designation =
        ColonneTableau(QStringLiteral("DESIGNATION"), Traduire("Désignation sur le document"), 150, ceTexte);
    designation.LongueurMax = 120;
    designation.Indice = Traduire("Vide : le libellé");
    TxColonneTableau qte = ColonneTableau(QStringLiteral("QTE"), Traduire("Quantité"), 58, ceNombre);
    qte.Decimales = 4;
    qte.Droite = true;
    TxColonneTableau impr = ColonneTableau(QStringLiteral("IMPR"), Traduire("Impr."), 40, ceCase);
    impr.Bulle = Traduire("Imprimer cette composante sur les documents");
    auto droite = [](const char* cle, const QString& titre, int largeur) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
        c.Droite = true;
        return c;
    };
    // Within the grid less its scroll bar, the widths leave the designation
    // column its whole title.
    Tab->DefinirColonnes({code, libelle, designation, qte,
                          ColonneTableau(QStringLiteral("UNITE"), Traduire("U."), 36, ceFige), impr,
                          droite("PA", Traduire("Der. PA"), 74), droite("PR", Traduire("Px revient"), 80),
                          droite("PV", Traduire("PV HT"), 80)});
    b.Descendre(354);
    BtRetirer = b.Bouton(0, "RetirerComposante", Traduire("Retirer"), 92, TxGenreBouton::gbDanger, GlypheSupprimer);
    BtRetirer->setEnabled(false);

    // A composed article carries its own VAT code, accounts and price.
    TxBlocs z(fiche, p,
              {{.X = 20, .Largeur = 190, .Y = 8},
               {.X = 220, .Largeur = 150, .Y = 8},
               {.X = 380, .Largeur = 150, .Y = 8},
               {.X = 550, .Largeur = 120, .Y = 8},
               {.X = 680, .Largeur = 120, .Y = 8}},
              0);
    LsTva = z.TitreEnBloc(0, new TZov_ListeDeroulante, "CompoTva", Traduire("Code TVA"));
    ChVente = z.TitreEnBloc(1, new TZov_Champ, "CompoVente", Traduire("Compte de vente"));
    ChAchat = z.TitreEnBloc(2, new TZov_Champ, "CompoAchat", Traduire("Compte d'achat"));
    for (TZov_Champ* c : {ChVente, ChAchat}) {
        c->SetLongueurMax(20);
        c->SetMajuscules(true);
    }
    NbHt = z.TitreEnBloc(3, new TZov_Nombre, "CompoHt", Traduire("Prix de vente HT"));
    NbTtc = z.TitreEnBloc(4, new TZov_Nombre, "CompoTtc", Traduire("Prix de vente TTC"));
    for (TZov_Nombre* n : {NbHt, NbTtc}) {
        n->SetDecimales(2);
        n->SetEstMontant(true);
    }
    z.Descendre(76);
    CbImpose = z.PoserEnBloc(0, new TZov_Case, 24, 410);
    CbImpose->setObjectName(QStringLiteral("CompoImpose"));
    CbImpose->SetLibelle(Traduire("Imposer aux composantes la TVA, le compte et le prix du composé"));
    // The totals on the button's row, their captions above; the two against
    // the composed price stand apart.
    const QStringList intitules{Traduire("Total achat"),  Traduire("Total revient"), Traduire("Total vente HT"),
                                Traduire("Total TTC"),    Traduire("Marge"),         Traduire("Écart au prix"),
                                Traduire("Marge au prix")};
    // Columns of 87 at a step of 95, starting at 124 because the remove button on this row ends at
    // 112. Column 4 starts at 504, column 5 at 613 with its extra 14, and column 6 ends at 795,
    // inside the grid's right edge of 800.
    QVector<TxColonneBloc> colonnes;
    for (int i = 0; i < intitules.size(); ++i)
        colonnes.push_back({.X = 124 + 95 * i + (i > 4 ? 14 : 0), .Largeur = 87, .Y = b.Colonnes()[0].Y - 14});
    TxBlocs t(fiche, p, colonnes, 0);
    // The rank in Totaux says which total it is: CompoTotaux fills the seven by index in the order
    // of the captions, and ranks 5 and 6 are the ones that depend on a composed price. A caption
    // added or moved must be matched there and in MontrerZonesCompose.
    for (int i = 0; i < intitules.size(); ++i) {
        TxTotal total;
        total.Intitule = t.PoserEnBloc(i, new TZov_Etiquette, 16);
        total.Intitule->setObjectName(QStringLiteral("CompoIntitule%1").arg(i));
        total.Intitule->SetRole(TxRoleTexte::rtFaible);
        total.Intitule->SetTexte(intitules[i]);
        total.Intitule->setVisible(false);
        total.Montant = t.PoserEnBloc(i, new TZov_Nombre, 24, 0, 18);
        total.Montant->setObjectName(QStringLiteral("CompoTotal%1").arg(i));
        total.Montant->SetCompact(true);
        total.Montant->SetDecimales(2);
        total.Montant->SetLectureSeule(true);
        total.Montant->setVisible(false);
        Totaux << total;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LsTva, ChVente, ChAchat, NbHt, NbTtc, CbImpose})
        w->setVisible(false);
}

// Switches the page between the plain grid and the grid with the composed block. It may be called
// again with the same value: visibility is simply set again, and the grid moves only on a real
// change.
void TxPageComposantesArticle::MontrerZonesCompose(bool montrer)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LsTva, ChVente, ChAchat, NbHt, NbTtc, CbImpose})
        w->setVisible(montrer);
    // The two totals against the price mean nothing without one, so they stay hidden while the HT
    // field is 0. The field should therefore be filled before this call; CompoTotaux applies the
    // same rule again when the price changes.
    const bool prix = NbHt->Valeur() != 0;
    for (int i = 0; i < Totaux.size(); ++i) {
        const bool vu = montrer && (i < 5 || prix);
        Totaux[i].Intitule->setVisible(vu);
        Totaux[i].Montant->setVisible(vu);
    }
    // Geometry is in screen pixels while the layout figures are design units, hence the scaling.
    const int d = FFiche->Echelle(80);
    // FDecale remembers whether the grid is already lowered; without it a second call would shift
    // it by another 80. Only the top edge moves, so the bottom stays above the button row and the
    // height goes from 332 to 252 design units.
    if (montrer != FDecale) {
        QRect g = Tab->geometry();
        if (montrer)
            g.adjust(0, d, 0, 0);
        else
            g.adjust(0, -d, 0, 0);
        Tab->setGeometry(g);
        FDecale = montrer;
    }
    // Read again after the move, so that the count follows the grid's new top. QRect::right() is
    // the last pixel inside, hence the + 1. The count keeps to 360 beside the composed zones and
    // takes the whole width otherwise, where its text also carries the purchase total.
    const QRect g = Tab->geometry();
    const int w = montrer ? std::min(FFiche->Echelle(LargeurCumul), g.width()) : g.width();
    EtiCumul->setGeometry(g.right() + 1 - w, g.top() - FFiche->Echelle(24), w, FFiche->Echelle(20));
}

// Creates the page and ties its controls to the form. A grid row is directly an index in
// FArticle.Composantes, so the grid holds no data of its own, and the handlers check the row
// before using it.
void TxVueFicheArticle::ConstruireComposantes()
{
    FComposantes = new TxPageComposantesArticle(this);
    TZov_Tableau* t = FComposantes->Tab;
    t->OnLireCellule = [this](QObject*, int r, int c) { return CompoLire(r, c); };
    t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return CompoEcrire(r, c, v, m);
    };
    // Adds nothing when the list already ends with an empty line; the answer only says whether
    // entry is allowed.
    t->OnNouvelleLigne = [this](QObject*) {
        if (Consultation())
            return false;
        AssurerComposanteVide();
        return true;
    };
    // A line is empty as long as no article has been put on it, whatever quantity it was given in
    // advance.
    t->OnLigneVide = [this](QObject*, int r) {
        return r >= 0 && r < FArticle.Composantes.size() && FArticle.Composantes[r].IdComposant < 1;
    };
    t->OnLigneChangee = [this](QObject*, int r) {
        FComposantes->BtRetirer->setEnabled(!Consultation() && r >= 0 && r < FArticle.Composantes.size()
                                            && FArticle.Composantes[r].IdComposant > 0);
    };
    // Proposals for the code column only. The query leaves out the article itself, inactive
    // articles and the two types that PoserComposante refuses, so what is proposed here is not
    // turned down later for those reasons.
    t->OnProposer = [this](QObject*, int, int c, const QString& texte) {
        QVector<TxCodeLibelle> r;
        const QString t = Rogner(texte);
        if (c != 0 || t.isEmpty())
            return r;
        try {
            // The cast gives the parameter a width of its own, so that the typed text with its two
            // % signs is not held to the width of the CODE column.
            auto q = Connexion().Requete(QStringLiteral(
                "SELECT FIRST 12 CODE, LIBELLE FROM ARTICLES WHERE COALESCE(ACTIF, TRUE) AND TYPE_ARTICLE NOT IN "
                "('COMPOSE', 'TEXTE') AND ID_ARTICLE <> :MOI AND (UPPER(CODE) LIKE CAST(:F AS VARCHAR(250)) OR "
                "UPPER(LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY CODE"));
            q->Lier(QStringLiteral("MOI"), FArticle.Id);
            // Typing "fil" searches "%FIL%", found anywhere in the code or the label. The text is
            // upper-cased because the columns are compared through UPPER.
            q->Lier(QStringLiteral("F"), u'%' + QLocale().toUpper(t) + u'%');
            for (bool l = q->Ouvrir(); l; l = q->Suivant())
                r.push_back({q->Champ(0).Texte(), q->Champ(1).Texte()});
        } catch (const EZov&) {
            r.clear(); // proposals only: nothing shown
        }
        return r;
    };
    t->OnRecherche = [this](QObject*, int ligne, int c, const QString& texte) {
        if (c != 0 || ligne < 0 || ligne >= FArticle.Composantes.size())
            return;
        TxLigneChoix choisi;
        const QString sql = QStringLiteral("SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE FROM ARTICLES A "
                                           "WHERE A.ID_ARTICLE <> %1 AND COALESCE(A.ACTIF, TRUE) AND A.TYPE_ARTICLE "
                                           "NOT IN ('COMPOSE', 'TEXTE') AND (UPPER(A.CODE) LIKE CAST(:F AS "
                                           "VARCHAR(250)) OR UPPER(A.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) "
                                           "ORDER BY A.CODE FETCH FIRST 200 ROWS ONLY")
                                .arg(FArticle.Id);
        if (!xChoisirParmiArticles(Traduire("Article à ajouter en composante"), sql, choisi, texte, QStringLiteral("A"),
                                   TxReferences::TexteListeVide(QStringLiteral("articles"))))
            return;
        // Choosing the article already on the line changes nothing: going through PoserComposante
        // would read its prices again and mark the form as modified.
        if (FArticle.Composantes[ligne].IdComposant == choisi.Id) {
            FComposantes->Tab->AllerA(ligne, 3, false);
            return;
        }
        QString m;
        if (PoserComposante(ligne, choisi.Id, m)) {
            // Clears the message a former refusal may have left, then moves on to the quantity,
            // the next thing to type.
            FComposantes->Tab->Dire(QString(), false);
            FComposantes->Tab->AllerA(ligne, 3, false);
        } else {
            FComposantes->Tab->Dire(m, true);
        }
    };
    FComposantes->BtRetirer->OnClick = [this](QObject*) { CompoRetirer(); };
    FComposantes->LsTva->OnChange = [this](QObject*) { CompoTvaChange(); };
    // The form also writes these two fields itself, when a record loads or the VAT code changes;
    // the two guards keep such writes from marking the record as modified.
    for (TZov_Champ* c : {FComposantes->ChVente, FComposantes->ChAchat})
        c->OnChange = [this](QObject*) {
            if (!FCompoSync && !EnChargement())
                MarquerModifiee();
        };
    FComposantes->NbHt->OnChange = [this](QObject*) { CompoHtChange(); };
    FComposantes->NbTtc->OnChange = [this](QObject*) { CompoTtcChange(); };
    FComposantes->CbImpose->OnChange = [this](QObject*) {
        if (!FCompoSync && !EnChargement())
            MarquerModifiee();
    };
    Sections()->Ajouter(QStringLiteral("COMPOSANTES"), Traduire("Composantes"), FComposantes->Page, GlypheColis);
}

// Keeps the rule that, outside consultation, the list ends with an empty line to type in. That
// line lives in FArticle.Composantes itself, so code that walks the list must skip lines whose
// IdComposant is not above 0. The append may also move the vector's storage: a reference to a line
// taken before this call must not be used after it.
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
    // Done even when nothing was added, since the callers may have changed, removed or loaded
    // lines and the grid must follow the vector's size.
    FComposantes->Tab->SetNbLignes(int(c.size()));
    FComposantes->Tab->Rafraichir();
}

// Shows the lines already in FArticle. Pending typing is dropped first, so that text typed for the
// former lines is not written into the new ones. For a composed article the totals read the price
// and VAT zones, which ChargerCompose must have filled by then.
void TxVueFicheArticle::ChargerComposantes()
{
    FComposantes->Tab->AbandonnerSaisie();
    FComposantes->Tab->SetLectureSeule(Consultation());
    AssurerComposanteVide();
    FComposantes->BtRetirer->setEnabled(false);
    CompoTotaux();
}

// Recomputes the sums from the lines, without touching the record. With sales of 100, costs of 60,
// a composed price of 90 and VAT at 20, it shows 120 TTC, a margin of 40, a gap to the price of
// -10 and a margin on the price of 30.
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
    // Other types have no composed block: the count and the purchase total go in the label, and
    // the seven fields are left alone.
    if (!EstCompose()) {
        FComposantes->EtiCumul->SetTexte(
            Format(TraduirePluriel("%d composante — cumul des derniers prix d'achat : %s",
                                   "%d composantes — cumul des derniers prix d'achat : %s", n),
                   {n, Montant(achat)}));
        return;
    }
    FComposantes->EtiCumul->SetTexte(Format(TraduirePluriel("%d composante", "%d composantes", n), {n}));
    const Monnaie prix = Monnaie::DepuisDouble(FComposantes->NbHt->Valeur());
    // Same order as the captions set in the page's constructor.
    const double totaux[7] = {achat.VersDouble(),
                              revient.VersDouble(),
                              vente.VersDouble(),
                              Arrondi2(vente.VersDouble() * (1 + TauxCompoTva() / 100)),
                              (vente - revient).VersDouble(),
                              (prix - vente).VersDouble(),
                              (prix - revient).VersDouble()};
    for (int i = 0; i < 7; ++i)
        FComposantes->Totaux[i].Montant->SetValeur(totaux[i]);
    for (int i = 5; i < 7; ++i) {
        FComposantes->Totaux[i].Intitule->setVisible(!prix.EstNul());
        FComposantes->Totaux[i].Montant->setVisible(!prix.EstNul());
    }
    FComposantes->NbHt->SetMessage(prix.EstNul() ? Traduire("Vide : la somme") : QString());
}

bool TxVueFicheArticle::EstCompose() const
{
    return FArticle.TypeArticle.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) == 0;
}

// Uses the code now chosen in the list, not the one in the record. An empty or unknown code gives
// 0, so HT and TTC are then equal and the division in CompoTtcChange is by 1.
double TxVueFicheArticle::TauxCompoTva() const
{
    const QString code = FComposantes->LsTva->Valeur();
    for (const TxTauxConnu& t : FTaux)
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Taux;
    return 0;
}

// Fills the zones from the record with FCompoSync raised, so that the change handlers neither
// recompute nor mark the form. The VAT list comes first, because the rate and the accounts are
// both read through it.
void TxVueFicheArticle::ChargerCompose()
{
    FCompoSync = true;
    FComposantes->LsTva->SetValeur(FArticle.CodeTva);
    FCompoCodeTva = FArticle.CodeTva;
    FComposantes->NbHt->SetValeur(FArticle.PrixBaseHt.VersDouble());
    // A stored TTC price is shown as it is; it is computed only when it is missing while an HT
    // price exists. HT 100 without TTC at 20 gives 120; with both at zero the field stays at 0.
    FComposantes->NbTtc->SetValeur(!FArticle.PrixBaseTtc.EstNul() || FArticle.PrixBaseHt.EstNul()
                                       ? FArticle.PrixBaseTtc.VersDouble()
                                       : Arrondi2(FArticle.PrixBaseHt.VersDouble() * (1 + TauxCompoTva() / 100)));
    FComposantes->CbImpose->SetCoche(FArticle.ComposeImpose);
    AfficherComptesCompo();
    FCompoSync = false;
}

// Accounts are kept by VAT code: without a code, or with none recorded for it, both fields are
// blanked. Both callers hold FCompoSync during the call, so these writes do not count as typing.
void TxVueFicheArticle::AfficherComptesCompo()
{
    const QString code = FComposantes->LsTva->Valeur();
    const bool a = !code.isEmpty() && FArticle.ACompte(code);
    const TxCompteArticle c = a ? FArticle.CompteDe(code) : TxCompteArticle();
    FComposantes->ChVente->SetTexte(c.CompteVente);
    FComposantes->ChAchat->SetTexte(c.CompteAchat);
}

// Copies the zones into the given article and leaves FArticle alone. Accounts are written for the
// code on screen only, and not at all without a code, since the code is their key. Those typed
// under an earlier code were put in FArticle by CompoTvaChange.
void TxVueFicheArticle::ReleverCompose(TxArticle& a) const
{
    a.CodeTva = FComposantes->LsTva->Valeur();
    a.PrixBaseHt = Monnaie::DepuisDouble(FComposantes->NbHt->Valeur());
    a.PrixBaseTtc = Monnaie::DepuisDouble(FComposantes->NbTtc->Valeur());
    a.ComposeImpose = FComposantes->CbImpose->Coche();
    if (!a.CodeTva.isEmpty())
        a.DefinirCompte(a.CodeTva, Rogner(FComposantes->ChVente->Texte()).toUpper(),
                        Rogner(FComposantes->ChAchat->Texte()).toUpper(), QString(), QString());
}

// The list already holds the new code when this runs, so the former one comes from FCompoCodeTva.
// The order matters: store the typed accounts under the former code, move to the new code, then
// show its accounts.
void TxVueFicheArticle::CompoTvaChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    // The accounts typed for the former code stay with it.
    if (!FCompoCodeTva.isEmpty())
        FArticle.DefinirCompte(FCompoCodeTva, Rogner(FComposantes->ChVente->Texte()).toUpper(),
                               Rogner(FComposantes->ChAchat->Texte()).toUpper(), QString(), QString());
    FCompoCodeTva = FComposantes->LsTva->Valeur();
    AfficherComptesCompo();
    // The HT price is the one kept and the TTC follows: 100 going from 20 to 5.5 turns 120 into
    // 105.50. Without an HT price the TTC field is left as it is.
    if (FComposantes->NbHt->Valeur() != 0)
        FComposantes->NbTtc->SetValeur(Arrondi2(FComposantes->NbHt->Valeur() * (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
}

void TxVueFicheArticle::CompoHtChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    FComposantes->NbTtc->SetValeur(Arrondi2(FComposantes->NbHt->Valeur() * (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
}

void TxVueFicheArticle::CompoTtcChange()
{
    if (FCompoSync || EnChargement())
        return;
    FCompoSync = true;
    FComposantes->NbHt->SetValeur(Arrondi2(FComposantes->NbTtc->Valeur() / (1 + TauxCompoTva() / 100)));
    FCompoSync = false;
    CompoTotaux();
    MarquerModifiee();
}

// Gives the text of a cell; an empty line or a row outside the list reads as blank. Prices come
// from the values held on the line, without a query.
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
        // The tick is carried as "1" or an empty text; CompoEcrire takes it back as ticked for
        // anything other than empty or "0".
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

// True means accepted or nothing to do, false means refused, with the reason in message except for
// a row outside the list. Totals are redone and the form marked only when a value was written.
bool TxVueFicheArticle::CompoEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FArticle.Composantes.size())
        return false;
    const QString v = Rogner(valeur);
    TxComposanteArticle& l = FArticle.Composantes[r];
    // On an empty line only a code has an effect: a quantity or a text typed before the article is
    // dropped without a message.
    if (l.IdComposant <= 0 && (c != 0 || v.isEmpty()))
        return true;
    switch (c) {
    case 0: {
        // Clearing the code does not remove the line, which is the work of CompoRetirer; typing
        // the same code again, in any case, reads nothing from the database.
        if (v.isEmpty() || v.compare(l.CodeComposant, Qt::CaseInsensitive) == 0)
            return true;
        // The whole code must match, in any case. Type and state are not filtered here, so that
        // PoserComposante can give the precise reason for a refusal. The result is returned at
        // once, as l may no longer be valid after that call.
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
    // Accepts the comma and spaces: "1 234,5" becomes "1234.5". "1.234,5" becomes "1.234.5" and is
    // refused as not a number. An emptied cell keeps the former quantity.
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

// Common end of the typed code and the search. The checks come before the first write, so a
// refusal leaves the line as it was.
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
    // The line itself is skipped, so that its own article can be put on it again; elsewhere in the
    // list an article may appear only once.
    for (int i = 0; i < c.size(); ++i)
        if (i != ligne && c[i].IdComposant == idArticle) {
            message = Traduire("Cet article est déjà une composante.");
            return false;
        }
    // Fields are read below by position, so the order of this list must be kept. A null ACTIF
    // counts as active, and null amounts as 0.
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
    // Checked again although the proposals and the search leave inactive articles out: a code
    // typed in full comes here without that filter.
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
    // Replacing the article of a filled line keeps its quantity; only a missing one becomes 1.
    if (l.Quantite <= 0)
        l.Quantite = 1;
    if (l.Decimales <= 0)
        l.Decimales = 2;
    // The line just filled may have been the empty one, so a new one is added after it. This can
    // move the vector's storage: l must not be used past this point.
    AssurerComposanteVide();
    CompoTotaux();
    MarquerModifiee();
    return true;
}

void TxVueFicheArticle::CompoRetirer()
{
    const int r = FComposantes->Tab->LigneCourante();
    auto& c = FArticle.Composantes;
    if (Consultation() || r < 0 || r >= c.size() || c[r].IdComposant <= 0)
        return;
    if (!Confirmer(Format(Traduire("Retirer « %s » des composantes ?"), {c[r].CodeComposant}), {},
                   TxGenreBouton::gbDanger))
        return;
    // Must come before the removal: the lines below move up by one, and pending text would
    // otherwise land on the wrong article.
    FComposantes->Tab->AbandonnerSaisie();
    c.removeAt(r);
    AssurerComposanteVide();
    // Stays on the same row, which now shows the next line, or on the last row if there is none.
    // With three components and the empty line, removing row 2 leaves three rows and lands on row
    // 2, the empty one.
    FComposantes->Tab->AllerA(std::min<int>(r, int(c.size()) - 1), 0, false);
    CompoTotaux();
    MarquerModifiee();
}

} // namespace zov
