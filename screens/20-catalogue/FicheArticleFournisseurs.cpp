// The article form's suppliers and packagings pages: the suppliers the
// article is bought from (one principal) and the parcels it comes in (one by
// default), each row typed in place and checked as it is left.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/Conditionnements.h"
#include "data/reference/Fournisseurs.h"
#include "screens/20-catalogue/DialoguesArticle.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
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

// Reads a number typed the French or the English way: the comma becomes a dot and spaces go, so "1
// 234,5" gives 1234.5, while "1.234,5" ends up with two dots and fails. An empty text fails too,
// so a caller that takes blank for zero must test for it first. v is overwritten even when the
// result is false.
bool LireNombre(const QString& texte, double& v)
{
    QString t = Rogner(texte);
    t.replace(u',', u'.');
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

} // namespace

// Lays out the help line, the table and an empty button row; ConstruireFournisseurs then adds the
// columns, the handlers and the buttons. Being a QObject child of the form, the page object is
// deleted with it.
TxPageListeArticle::TxPageListeArticle(TxVueFiche* fiche, const char* nom, const QString& aide, const QString& vide)
    : QObject(fiche)
{
    QWidget* p = nullptr;
    Page = PageDefilee(fiche, 820, 400, Qt::ScrollBarAlwaysOff, p);
    TxBlocs b(fiche, p, {{.X = 20, .Largeur = 780, .Y = 14}}, 0);
    b.PoserEnBloc(0, CreerEtiquette(p, TxRoleTexte::rtFaible, aide), 32);
    b.Descendre(40);
    // Each step down is the height of the block just laid plus 8: 32 then 40 for the help, 296
    // then 304 for the table. Change both numbers of a pair together.
    Tab = b.PoserEnBloc(0, new TZov_Tableau, 296);
    Tab->setObjectName(QString::fromLatin1(nom));
    Tab->SetLignesLibres(true);
    Tab->SetMessageVide(vide);
    b.Descendre(304);
    FBoutons = b.RangeeBoutons(0, 10);
}

TZov_Bouton* TxPageListeArticle::Bouton(const char* nom, const QString& libelle, int largeur, TxGenreBouton genre,
                                        int glyphe)
{
    TZov_Bouton* b = FBoutons.Ajouter(nom, libelle, largeur, genre, glyphe);
    // Kept in a list so that ChargerFournisseurs can enable or disable the whole row of buttons at
    // once.
    Boutons << b;
    return b;
}

// Builds both pages, suppliers then packagings. The tables hold no data of their own: they ask
// FournLire or CondLire for each cell and hand what was typed to FournEcrire or CondEcrire, which
// work on FArticle.
void TxVueFicheArticle::ConstruireFournisseurs()
{
    FFournisseurs = new TxPageListeArticle(
        this, "Fournisseurs",
        Traduire("Le même article s'achète chez plusieurs, sous une référence et un prix différents. La ligne marquée "
                 "est celle qu'une commande d'achat proposera ; double-cliquez pour la modifier."),
        Traduire("Aucun fournisseur : tapez le code d'un fournisseur."));
    TZov_Tableau* t = FFournisseurs->Tab;
    TxColonneTableau code = ColonneTableau(QStringLiteral("CODE"), Traduire("Code"), 110, ceTexte);
    code.Fixe = code.Majuscules = true;
    code.LongueurMax = 20;
    TxColonneTableau ref = ColonneTableau(QStringLiteral("REF"), Traduire("Référence chez lui"), 150, ceTexte);
    ref.LongueurMax = 40;
    TxColonneTableau prix = ColonneTableau(QStringLiteral("PRIX"), Traduire("Prix d'achat"), 110, ceNombre);
    prix.Decimales = 4;
    prix.Droite = true;
    TxColonneTableau equiv = ColonneTableau(QStringLiteral("EQUIV"), Traduire("Équiv. vers stock"), 110, ceNombre);
    equiv.Decimales = 5;
    equiv.Droite = true;
    TxColonneTableau delai = ColonneTableau(QStringLiteral("DELAI"), Traduire("Délai (jours)"), 90, ceNombre);
    delai.Droite = true;
    // The order here is a contract: FournLire and FournEcrire switch on the column's position,
    // from 0 for CODE to 7 for ACTIF. Inserting or moving a column means renumbering both
    // switches, and the tests on column 6 in FournEcrire.
    t->DefinirColonnes({code, ColonneTableau(QStringLiteral("NOM"), Traduire("Nom"), 150, ceFige), ref, prix, equiv,
                        delai, ColonneTableau(QStringLiteral("PRINCIPAL"), Traduire("Principal"), 70, ceCase),
                        ColonneTableau(QStringLiteral("ACTIF"), Traduire("Actif"), 60, ceCase)});
    t->OnLireCellule = [this](QObject*, int r, int c) { return FournLire(r, c); };
    t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return FournEcrire(r, c, v, m);
    };
    // A row without a supplier id is the typing row; the same test tells it apart everywhere on
    // this page.
    t->OnLigneVide = [this](QObject*, int r) {
        return r >= 0 && r < FArticle.Fournisseurs.size() && FArticle.Fournisseurs[r].IdTiers <= 0;
    };
    // Reloading adds the typing row if it is not there yet. The answer is false in consultation,
    // where no row can be added.
    t->OnNouvelleLigne = [this](QObject*) {
        ChargerFournisseurs();
        return !Consultation();
    };
    t->OnDoubleClic = [this](QObject*) { FournModifier(); };
    FFournisseurs->Bouton("AjouterFournisseur", Traduire("Ajouter"), 130, TxGenreBouton::gbPrimaire, GlypheAjouter)
        ->OnClick = [this](QObject*) { FournAjouter(); };
    FFournisseurs->Bouton("RendrePrincipal", Traduire("Rendre principal"), 170, TxGenreBouton::gbSecondaire, GlypheZoom)
        ->OnClick = [this](QObject*) { FournPrincipal(); };
    FFournisseurs->Bouton("RetirerFournisseur", Traduire("Retirer"), 130, TxGenreBouton::gbDanger, GlypheSupprimer)
        ->OnClick = [this](QObject*) { FournRetirer(); };
    Sections()->Ajouter(QStringLiteral("FOURNISSEURS"), Traduire("Fournisseurs"), FFournisseurs->Page, GlyphePanier);

    FConditionnements = new TxPageListeArticle(
        this, "Conditionnements",
        Traduire(
            "Le colis se choisit dans Catalogue ▶ Conditionnements ; ici on dit seulement combien d'unités de stock "
            "il contient pour CET article. C'est le colis qui porte le code-barres, pas l'article."),
        Traduire("Aucun conditionnement : tapez le code d'un colis."));
    t = FConditionnements->Tab;
    TxColonneTableau cc = ColonneTableau(QStringLiteral("CODE"), Traduire("Code"), 110, ceTexte);
    cc.Fixe = cc.Majuscules = true;
    cc.LongueurMax = 20;
    TxColonneTableau qte = ColonneTableau(QStringLiteral("QTE"), Traduire("Quantité contenue"), 120, ceNombre);
    qte.Decimales = 4;
    qte.Droite = true;
    TxColonneTableau cb = ColonneTableau(QStringLiteral("CB"), Traduire("Code-barres"), 180, ceTexte);
    cb.LongueurMax = 56;
    // Same contract as for the suppliers: CondLire and CondEcrire know these columns as 0 to 5,
    // with the quantity at 3, the barcode at 4 and the default tick at 5.
    t->DefinirColonnes({cc, ColonneTableau(QStringLiteral("LIBELLE"), Traduire("Libellé"), 200, ceFige),
                        ColonneTableau(QStringLiteral("UNITE"), Traduire("Unité de mesure"), 100, ceFige), qte, cb,
                        ColonneTableau(QStringLiteral("DEFAUT"), Traduire("Par défaut"), 70, ceCase)});
    t->OnLireCellule = [this](QObject*, int r, int c) { return CondLire(r, c); };
    t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return CondEcrire(r, c, v, m);
    };
    // A packaging row is blank when it has no code, since it is known by its code and not by an
    // id.
    t->OnLigneVide = [this](QObject*, int r) {
        return r >= 0 && r < FArticle.Conditionnements.size() && FArticle.Conditionnements[r].Code.isEmpty();
    };
    // Also goes through ChargerFournisseurs, which looks after the typing rows of both tables.
    t->OnNouvelleLigne = [this](QObject*) {
        ChargerFournisseurs();
        return !Consultation();
    };
    t->OnDoubleClic = [this](QObject*) { CondModifier(); };
    FConditionnements
        ->Bouton("AjouterConditionnement", Traduire("Ajouter"), 130, TxGenreBouton::gbPrimaire, GlypheAjouter)
        ->OnClick = [this](QObject*) { CondAjouter(); };
    FConditionnements
        ->Bouton("MettreParDefaut", Traduire("Mettre par défaut"), 190, TxGenreBouton::gbSecondaire, GlypheZoom)
        ->OnClick = [this](QObject*) { CondDefaut(); };
    FConditionnements
        ->Bouton("RetirerConditionnement", Traduire("Retirer"), 130, TxGenreBouton::gbDanger, GlypheSupprimer)
        ->OnClick = [this](QObject*) { CondRetirer(); };
    Sections()->Ajouter(QStringLiteral("CONDITIONNEMENTS"), Traduire("Conditionnements"), FConditionnements->Page,
                        GlypheCalques);
}

// Both tables with one blank row at the end to type a new entry.
void TxVueFicheArticle::ChargerFournisseurs()
{
    auto& f = FArticle.Fournisseurs;
    auto& c = FArticle.Conditionnements;
    // Only a last row that is already filled calls for another blank one, so calling this
    // repeatedly never stacks up blanks. The blank row really sits in FArticle, not just on
    // screen: code that walks these lists must skip rows with no supplier id or no code.
    if (!Consultation() && (f.isEmpty() || f.last().IdTiers > 0)) {
        TxFournisseurArticle l;
        // Starting values for a row filled by typing its code: active, and one stock unit per
        // purchase unit until told otherwise.
        l.Actif = true;
        l.EquivStockageAchat = 1;
        f.append(l);
    }
    if (!Consultation() && (c.isEmpty() || !c.last().Code.isEmpty()))
        c.append(TxConditionnementArticle());
    // Consultation is applied on each reload, to the cells and to the buttons alike, so a change
    // of mode takes effect once this has run.
    FFournisseurs->Tab->SetLectureSeule(Consultation());
    FConditionnements->Tab->SetLectureSeule(Consultation());
    for (TZov_Bouton* b : FFournisseurs->Boutons + FConditionnements->Boutons)
        b->setEnabled(!Consultation());
    // The counts come after the blank rows are appended, otherwise the typing row would not be
    // shown.
    FFournisseurs->Tab->SetNbLignes(int(f.size()));
    FConditionnements->Tab->SetNbLignes(int(c.size()));
    FFournisseurs->Tab->Rafraichir();
    FConditionnements->Tab->Rafraichir();
}

QString TxVueFicheArticle::FournLire(int r, int c) const
{
    // The typing row reads as empty in every column, although it already carries an active flag
    // and an equivalence of 1 that would otherwise show before a supplier is chosen.
    if (r < 0 || r >= FArticle.Fournisseurs.size() || FArticle.Fournisseurs[r].IdTiers <= 0)
        return {};
    const TxFournisseurArticle& l = FArticle.Fournisseurs[r];
    switch (c) {
    case 0:
        return l.CodeTiers;
    case 1:
        return l.NomTiers;
    case 2:
        return l.Reference;
    case 3:
        return TexteQuantite(l.PrixAchat.VersDouble(), 0);
    case 4:
        return TexteQuantite(l.EquivStockageAchat, 0);
    case 5:
        // A delay of zero shows as an empty cell, and FournEcrire reads an empty cell back as
        // zero, so the round trip changes nothing.
        return l.DelaiLivraison > 0 ? QString::number(l.DelaiLivraison) : QString();
    case 6:
        // Ticks travel as text: "1" when set, empty when not. FournEcrire accepts "0" as unticked
        // as well.
        return l.Principal ? QStringLiteral("1") : QString();
    case 7:
        return l.Actif ? QStringLiteral("1") : QString();
    default:
        return {};
    }
}

// Checks and stores one cell. False refuses the entry, with the reason in message except for a row
// out of range; true accepts it, including when there is nothing to store. A stored change ends by
// settling the principal, reloading the tables and marking the article modified.
bool TxVueFicheArticle::FournEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    auto& f = FArticle.Fournisseurs;
    if (r < 0 || r >= f.size())
        return false;
    const QString v = Rogner(valeur);
    TxFournisseurArticle& l = f[r];
    // On the typing row only a non-empty code counts. Anything else is accepted and dropped, so
    // the user can walk through or leave the blank row without being stopped.
    if (l.IdTiers <= 0 && (c != 0 || v.isEmpty()))
        return true;
    const bool coche = !v.isEmpty() && v != QLatin1String("0");
    double n = 0;
    switch (c) {
    case 0: {
        // Leaving the code as it was, whatever its case, is no change and must not mark the
        // article modified. Any other text on a filled row is refused below, an emptied cell
        // included: removing a supplier goes through its button.
        if (v.compare(l.CodeTiers, Qt::CaseInsensitive) == 0)
            return true;
        if (l.IdTiers > 0) {
            message = Traduire("Le fournisseur d'une ligne ne change pas : retirez-la et ajoutez-en une.");
            return false;
        }
        // The join keeps only third parties that are suppliers, and 0 is returned when nothing
        // matches, which the next test turns into a refusal. The code is searched in upper case,
        // so "abc" finds "ABC".
        const int32_t id = Connexion().ScalaireEntier(
            QStringLiteral("SELECT T.ID_TIERS FROM TIERS T JOIN TIERS_FOURNISSEUR F ON F.ID_TIERS = T.ID_TIERS "
                           "WHERE T.CODE = ?"),
            {v.toUpper()}, 0);
        if (id <= 0) {
            message = Traduire("Aucun fournisseur ne porte ce code");
            return false;
        }
        // One row per supplier on an article; the row being typed is left out of the comparison.
        for (int i = 0; i < f.size(); ++i)
            if (i != r && f[i].IdTiers == id) {
                message = Traduire("Ce fournisseur est déjà sur l'article");
                return false;
            }
        l.IdTiers = id;
        l.CodeTiers = v.toUpper();
        // The name is that of the principal billing address and stays empty when there is none. It
        // is only for display, in a column the user cannot type in.
        l.NomTiers = Connexion().ScalaireChaine(
            QStringLiteral("SELECT A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = ? AND A.FACTURATION_PRINCIPALE"), {id},
            QString());
        l.Actif = true;
        if (l.EquivStockageAchat <= 0)
            l.EquivStockageAchat = 1;
        break;
    }
    case 2:
        l.Reference = v;
        break;
    case 3:
    case 4:
    case 5:
        // An empty price or delay means zero. An empty equivalence does not get this treatment: it
        // goes to LireNombre, which fails, and so asks for a number.
        if (v.isEmpty() && c != 4)
            n = 0;
        else if (!LireNombre(v, n)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (c == 3)
            l.PrixAchat = Monnaie::DepuisDouble(n);
        else if (c == 5)
            l.DelaiLivraison = int32_t(std::lround(std::max(0.0, n)));
        else if (n <= 0) {
            message = Traduire("Strictement positive");
            return false;
        } else
            l.EquivStockageAchat = n;
        break;
    case 6:
        // The principal is always an active supplier: ticking an inactive one is refused here, and
        // unticking "Actif" below takes the principal mark away with it.
        if (coche && !l.Actif) {
            message = Traduire("Un fournisseur inactif ne peut pas être le principal.");
            return false;
        }
        l.Principal = coche;
        break;
    case 7:
        l.Actif = coche;
        if (!coche)
            l.Principal = false;
        break;
    default:
        return true;
    }
    // One principal among the stored rows, the one just ticked when it is.
    QVector<TxFournisseurArticle> pleins;
    // The winner is a position among the filled rows, not in the table. It is taken before the row
    // is appended, so it equals the index the row is about to get; it stays at -1 unless the
    // principal box was just ticked.
    int gagnant = -1;
    for (int i = 0; i < f.size(); ++i)
        if (f[i].IdTiers > 0) {
            if (i == r && c == 6 && l.Principal)
                gagnant = int(pleins.size());
            pleins << f[i];
        }
    TxArticles::UnSeulPrincipal(pleins, gagnant);
    // k advances only on filled rows, in step with the way the list was built, so each flag
    // returns to its own row. Only the flag is copied back.
    for (int i = 0, k = 0; i < f.size(); ++i)
        if (f[i].IdTiers > 0)
            f[i].Principal = pleins[k++].Principal;
    // When the typing row has just been filled, this appends a new one, which may move the
    // vector's storage. The reference l must not be used after this call.
    ChargerFournisseurs();
    MarquerModifiee();
    return true;
}

QString TxVueFicheArticle::CondLire(int r, int c) const
{
    // The typing row stays blank on screen, its quantity included, until a code is given.
    if (r < 0 || r >= FArticle.Conditionnements.size() || FArticle.Conditionnements[r].Code.isEmpty())
        return {};
    const TxConditionnementArticle& l = FArticle.Conditionnements[r];
    switch (c) {
    case 0:
        return l.Code;
    case 1:
        return l.Libelle;
    case 2:
        return l.UniteMesure;
    case 3:
        return TexteQuantite(l.Quantite, 0);
    case 4:
        return l.CodeBarre;
    case 5:
        return l.ParDefaut ? QStringLiteral("1") : QString();
    default:
        return {};
    }
}

// The counterpart of FournEcrire for parcels, with the same meaning of the result: an entry on the
// typing row is ignored unless it is a code, and a filled row's code cannot be changed.
bool TxVueFicheArticle::CondEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    auto& k = FArticle.Conditionnements;
    if (r < 0 || r >= k.size())
        return false;
    const QString v = Rogner(valeur);
    TxConditionnementArticle& l = k[r];
    if (l.Code.isEmpty() && (c != 0 || v.isEmpty()))
        return true;
    switch (c) {
    case 0: {
        const QString code = v.toUpper();
        if (code.compare(l.Code, Qt::CaseInsensitive) == 0)
            return true;
        if (!l.Code.isEmpty()) {
            message = Traduire("Le colis d'une ligne ne change pas : retirez-la et ajoutez-en une.");
            return false;
        }
        for (int i = 0; i < k.size(); ++i)
            if (i != r && k[i].Code.compare(code, Qt::CaseInsensitive) == 0) {
                message = Traduire("Ce conditionnement est déjà sur cet article");
                return false;
            }
        // The parcel must already exist in the catalogue; this page attaches parcels and never
        // creates them. Code, label and unit are then taken from that record and not from what was
        // typed.
        const TxConditionnement u = TxConditionnements::Lire(code);
        if (!u.Existant) {
            message = Traduire("Les conditionnements se créent dans Catalogue ▸ Conditionnements.");
            return false;
        }
        l.Code = u.Code;
        l.Libelle = u.Libelle;
        l.UniteMesure = u.UniteMesure;
        // The parcel's standard content is the first guess.
        l.Quantite = u.Quantite > 0 ? u.Quantite : 1;
        break;
    }
    case 3: {
        double n = 0;
        if (!LireNombre(v, n)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        // Zero is refused along with negative values: a parcel must contain something.
        if (n <= 0) {
            message = Traduire("Strictement positive");
            return false;
        }
        l.Quantite = n;
        break;
    }
    case 4:
        // A barcode is optional, and any number of parcels may go without one; only a filled one
        // has to be unique.
        if (!v.isEmpty()) {
            // Two checks are needed: this loop sees the rows in memory, some perhaps not written
            // yet, and the query below sees the stored parcels, those of other articles included.
            for (int i = 0; i < k.size(); ++i)
                if (i != r && k[i].CodeBarre.compare(v, Qt::CaseInsensitive) == 0) {
                    message = Traduire("Déjà porté par un autre conditionnement");
                    return false;
                }
            // The pair article and code leaves out the stored row of this very parcel; otherwise
            // typing its own barcode again would be refused.
            if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_CONDITIONNEMENTS WHERE "
                                                          "CODE_BARRE = ? AND NOT (ID_ARTICLE = ? AND CODE = ?)"),
                                           {v, FArticle.Id, l.Code}, 0)
                >= 1) {
                message = Traduire("Ce code-barres désigne déjà un autre colis");
                return false;
            }
        }
        l.CodeBarre = v;
        break;
    case 5:
        l.ParDefaut = !v.isEmpty() && v != QLatin1String("0");
        break;
    default:
        return true;
    }
    // Same settling as for the principal supplier: the filled rows are copied out, the row just
    // ticked is named as winner by its position among them, and the flags are copied back.
    QVector<TxConditionnementArticle> pleins;
    int gagnant = -1;
    for (int i = 0; i < k.size(); ++i)
        if (!k[i].Code.isEmpty()) {
            if (i == r && c == 5 && l.ParDefaut)
                gagnant = int(pleins.size());
            pleins << k[i];
        }
    TxArticles::UnSeulConditionnementParDefaut(pleins, gagnant);
    for (int i = 0, j = 0; i < k.size(); ++i)
        if (!k[i].Code.isEmpty())
            k[i].ParDefaut = pleins[j++].ParDefaut;
    ChargerFournisseurs();
    MarquerModifiee();
    return true;
}

// ----- Entry dialogs -----------------------------------------------------------------------

namespace {

// The rows that hold an entry (the typing row left out), and back.
QVector<TxFournisseurArticle> FournisseursPleins(const QVector<TxFournisseurArticle>& f)
{
    // The order is kept. As the blank row is the last one, a filled row has the same index here as
    // in the table, and the handlers below rely on that when they pass the table's current row as
    // an index into this list.
    QVector<TxFournisseurArticle> r;
    for (const TxFournisseurArticle& l : f)
        if (l.IdTiers > 0)
            r << l;
    return r;
}

QVector<TxConditionnementArticle> ConditionnementsPleins(const QVector<TxConditionnementArticle>& c)
{
    QVector<TxConditionnementArticle> r;
    for (const TxConditionnementArticle& l : c)
        if (!l.Code.isEmpty())
            r << l;
    return r;
}

} // namespace

void TxVueFicheArticle::FournAjouter()
{
    if (Consultation())
        return;
    TxLigneChoix choisi;
    // The left join keeps suppliers without a principal billing address, and COALESCE shows their
    // code in place of a name. The list stops at 200 rows in code order, so reaching a later
    // supplier takes a filter.
    if (!xChoisirParmiTiers(
            Traduire("Fournisseur à rattacher"),
            QStringLiteral("SELECT T.ID_TIERS, T.CODE, COALESCE(A.NOM, T.CODE), A.VILLE FROM TIERS T JOIN "
                           "TIERS_FOURNISSEUR F ON F.ID_TIERS = T.ID_TIERS LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = "
                           "T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE (UPPER(T.CODE) LIKE CAST(:F AS VARCHAR(250)) "
                           "OR UPPER(A.NOM) LIKE CAST(:F AS VARCHAR(250))) ORDER BY T.CODE FETCH FIRST 200 ROWS ONLY"),
            choisi, QString(), QStringLiteral("T")))
        return;
    FournAjouterTiers(choisi.Id, choisi.Code, choisi.Libelle);
}

// Attaches a supplier after the entry dialog. A duplicate or a cancelled dialog returns false with
// the article untouched, since all the work is done on copies until the list is assigned back.
bool TxVueFicheArticle::FournAjouterTiers(int32_t idTiers, const QString& code, const QString& nom)
{
    QVector<TxFournisseurArticle> liste = FournisseursPleins(FArticle.Fournisseurs);
    for (const TxFournisseurArticle& l : liste)
        if (l.IdTiers == idTiers) {
            Alerter(TraduirePhrase("Ce fournisseur est déjà sur l'article."));
            return false;
        }
    TxFournisseurArticle e;
    e.IdTiers = idTiers;
    e.CodeTiers = code;
    e.NomTiers = nom;
    e.EquivStockageAchat = 1;
    e.Actif = true;
    // The supplier's own delivery delay is proposed, and the first supplier of an article is
    // proposed as principal; both can still be changed in the dialog.
    e.DelaiLivraison = TxFournisseurs::DelaiLivraison(idTiers);
    e.Principal = liste.isEmpty();
    if (!xSaisirFournisseurArticle(e, liste))
        return false;
    liste << e;
    // The new entry was just appended, so its index is the size minus one; -1 means that no row
    // claims the place.
    TxArticles::UnSeulPrincipal(liste, e.Principal ? int32_t(liste.size() - 1) : -1);
    // The list assigned has no typing row, so ChargerFournisseurs must follow to put it back.
    FArticle.Fournisseurs = liste;
    ChargerFournisseurs();
    MarquerModifiee();
    return true;
}

void TxVueFicheArticle::FournModifier()
{
    const int r = FFournisseurs->Tab->LigneCourante();
    auto& f = FArticle.Fournisseurs;
    if (Consultation() || r < 0 || r >= f.size() || f[r].IdTiers <= 0)
        return;
    // The dialog edits a copy, so cancelling leaves the row as it was. The list passed beside it
    // still contains the row being edited.
    TxFournisseurArticle copie = f[r];
    if (!xSaisirFournisseurArticle(copie, FournisseursPleins(f)))
        return;
    f[r] = copie;
    QVector<TxFournisseurArticle> liste = FournisseursPleins(f);
    TxArticles::UnSeulPrincipal(liste, copie.Principal ? int32_t(r) : -1);
    FArticle.Fournisseurs = liste;
    ChargerFournisseurs();
    // The reload comes first, then the cursor is put back on the row that was edited.
    FFournisseurs->Tab->AllerA(r, 0, false);
    MarquerModifiee();
}

void TxVueFicheArticle::FournPrincipal()
{
    const int r = FFournisseurs->Tab->LigneCourante();
    auto& f = FArticle.Fournisseurs;
    if (Consultation() || r < 0 || r >= f.size() || f[r].IdTiers <= 0)
        return;
    // Same rule as in FournEcrire, repeated here because the button does not go through the cell.
    if (!f[r].Actif) {
        Alerter(TraduirePhrase("Un fournisseur inactif ne peut pas être le principal."));
        return;
    }
    QVector<TxFournisseurArticle> liste = FournisseursPleins(f);
    TxArticles::UnSeulPrincipal(liste, r);
    FArticle.Fournisseurs = liste;
    ChargerFournisseurs();
    FFournisseurs->Tab->AllerA(r, 0, false);
    MarquerModifiee();
}

void TxVueFicheArticle::FournRetirer()
{
    const int r = FFournisseurs->Tab->LigneCourante();
    auto& f = FArticle.Fournisseurs;
    if (Consultation() || r < 0 || r >= f.size() || f[r].IdTiers <= 0)
        return;
    if (!Confirmer(Format(Traduire("Retirer « %s » des fournisseurs ?"), {f[r].CodeTiers}), {},
                   TxGenreBouton::gbDanger))
        return;
    // Any cell still being typed is dropped before the row goes: writes are addressed by row
    // index, and a late one would land on the row that moved up. It comes after the confirmation,
    // so a refusal keeps the typing.
    FFournisseurs->Tab->AbandonnerSaisie();
    f.removeAt(r);
    QVector<TxFournisseurArticle> liste = FournisseursPleins(f);
    // The row removed may have been the principal, so the flags are settled again with no row put
    // forward.
    TxArticles::UnSeulPrincipal(liste, -1);
    FArticle.Fournisseurs = liste;
    ChargerFournisseurs();
    MarquerModifiee();
}

// Like FournAjouterTiers, but the parcel itself is chosen in the dialog. The entry starts with a
// quantity of 1 in the article's stock unit, and as the default when it is the first. True means
// that a parcel was added.
bool TxVueFicheArticle::CondAjouter()
{
    if (Consultation())
        return false;
    QVector<TxConditionnementArticle> liste = ConditionnementsPleins(FArticle.Conditionnements);
    TxConditionnementArticle e;
    e.Quantite = 1;
    e.UniteMesure = FArticle.UniteStockage;
    e.ParDefaut = liste.isEmpty();
    if (!xSaisirConditionnementArticle(e, FArticle.Id, liste))
        return false;
    liste << e;
    TxArticles::UnSeulConditionnementParDefaut(liste, e.ParDefaut ? int32_t(liste.size() - 1) : -1);
    FArticle.Conditionnements = liste;
    ChargerFournisseurs();
    MarquerModifiee();
    return true;
}

void TxVueFicheArticle::CondModifier()
{
    const int r = FConditionnements->Tab->LigneCourante();
    auto& c = FArticle.Conditionnements;
    if (Consultation() || r < 0 || r >= c.size() || c[r].Code.isEmpty())
        return;
    TxConditionnementArticle copie = c[r];
    // The article's id goes along with its other parcels, and nothing is stored until the dialog
    // is accepted.
    if (!xSaisirConditionnementArticle(copie, FArticle.Id, ConditionnementsPleins(c)))
        return;
    c[r] = copie;
    QVector<TxConditionnementArticle> liste = ConditionnementsPleins(c);
    TxArticles::UnSeulConditionnementParDefaut(liste, copie.ParDefaut ? int32_t(r) : -1);
    FArticle.Conditionnements = liste;
    ChargerFournisseurs();
    FConditionnements->Tab->AllerA(r, 0, false);
    MarquerModifiee();
}

// Unlike FournPrincipal there is no active flag to check: any filled row can become the default.
void TxVueFicheArticle::CondDefaut()
{
    const int r = FConditionnements->Tab->LigneCourante();
    auto& c = FArticle.Conditionnements;
    if (Consultation() || r < 0 || r >= c.size() || c[r].Code.isEmpty())
        return;
    QVector<TxConditionnementArticle> liste = ConditionnementsPleins(c);
    TxArticles::UnSeulConditionnementParDefaut(liste, r);
    FArticle.Conditionnements = liste;
    ChargerFournisseurs();
    FConditionnements->Tab->AllerA(r, 0, false);
    MarquerModifiee();
}

void TxVueFicheArticle::CondRetirer()
{
    const int r = FConditionnements->Tab->LigneCourante();
    auto& c = FArticle.Conditionnements;
    if (Consultation() || r < 0 || r >= c.size() || c[r].Code.isEmpty())
        return;
    if (!Confirmer(Format(Traduire("Retirer le conditionnement « %s » ?"), {c[r].Code}), {}, TxGenreBouton::gbDanger))
        return;
    // Same order as in FournRetirer: confirm, drop the typing, then remove the row by its index.
    FConditionnements->Tab->AbandonnerSaisie();
    c.removeAt(r);
    QVector<TxConditionnementArticle> liste = ConditionnementsPleins(c);
    TxArticles::UnSeulConditionnementParDefaut(liste, -1);
    FArticle.Conditionnements = liste;
    ChargerFournisseurs();
    MarquerModifiee();
}

} // namespace zov
