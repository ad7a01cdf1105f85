/*
 * Carries the parts and labour of the old Access databases into the dossier as articles, with one
 * garage row beside each article. ReprendreArticles drives the run: it loads the codes already
 * taken, the old codes, the VAT rates and the base prices, then passes over the parts and after
 * them the labour. Each source row becomes a TxArticleEcrit for the ARTICLES insert and an entry
 * in the context's maps, where TrouverArticle and later steps look up an old code. The order
 * matters: labour sees which codes the parts hold, and the accounts and suppliers come last, once
 * both kinds are registered.
 */
#include "migration/Articles.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "migration/ArticlesLiens.h"
#include "migration/Cible.h"

#include <cmath>

namespace zov {

namespace {

// Columns of Piece that the loop puts into fields of the article or its garage row. With the two
// lists below it goes to ColonnesRestantes, whose result is added to the article's note, so a
// newly mapped column belongs here as well.
const QStringList& PiecesUtilisees()
{
    static const QStringList l = NomsColonnes({"Code", "Nom", "NomSuite", "Atelier", "FamillePiece", "UniteMesure", "CodeTva", "PrixAchat", "CoeffPV",
                                       "GestionStock", "Memo", "PAMP", "CodeBarre", "Sommeil", "StockMaxi", "StockMini", "DateCreation",
                                       "DateModification", "PxVenteHT"});
    return l;
}

// Pairs of a source column and the French label that stands for it in the note. TvaSurHuile is
// listed here although it also helps choose the nature FLUIDE.
const QVector<QPair<QString, QString>>& PiecesLibelles()
{
    static const QVector<QPair<QString, QString>> l = {
        {QStringLiteral("Emplacement"), QStringLiteral("Emplacement")},
        {QStringLiteral("CodeConstructeur"), QStringLiteral("Référence constructeur")},
        {QStringLiteral("Equipementier"), QStringLiteral("Équipementier")},
        {QStringLiteral("CodeEquipementier"), QStringLiteral("Code équipementier")},
        {QStringLiteral("TvaSurHuile"), QStringLiteral("TVA sur huile")},
        {QStringLiteral("GroupeDefaut"), QStringLiteral("Groupe")},
        {QStringLiteral("RecherchePneu"), QStringLiteral("Recherche pneu")},
        {QStringLiteral("Divers"), QStringLiteral("Divers")},
    };
    return l;
}

// Columns set apart from both the mapped and the labelled ones. DateMajDerPa is among them, yet
// ReprendrePieces still reads it by name for the date of the last purchase price.
const QStringList& PiecesIgnorees()
{
    static const QStringList l =
        NomsColonnes({"StockPhysique", "ReliquatCdeFour", "ReliquatCdeClient", "ReliquatORClient", "DateDerCde", "DateDerReception", "NumDerCde",
              "CumulPA", "CumulPV", "QteAcheteExercice", "QteVenduExercice", "QteVenduExercice Cpt", "CumulPV Cpt", "DateMajDerPa", "DerPa",
              "DatePrixVente", "Documents"});
    return l;
}

const QStringList& MainOeuvreUtilisees()
{
    static const QStringList l = NomsColonnes({"Code", "Nom", "DesignationSuite", "CodeTva", "Atelier", "Gestion Ingredient", "Memo", "DateCreation",
                                       "DateModification", "PrixHT"});
    return l;
}

// Labels for the labour columns that have no field of their own, except Sommeil, which also
// decides Actif.
const QVector<QPair<QString, QString>>& MainOeuvreLibelles()
{
    static const QVector<QPair<QString, QString>> l = {
        {QStringLiteral("Cout MO"), QStringLiteral("Coût horaire")},
        {QStringLiteral("Tarif MO"), QStringLiteral("Tarif de main-d'œuvre")},
        {QStringLiteral("Tarif Forfait"), QStringLiteral("Prix du forfait")},
        {QStringLiteral("Temps Forfait"), QStringLiteral("Temps du forfait")},
        {QStringLiteral("Sommeil"), QStringLiteral("En sommeil")},
    };
    return l;
}

const QStringList& MainOeuvreIgnorees()
{
    static const QStringList l = NomsColonnes({"Marge Exercice", "CA Exercice", "Qte Facturee", "Qte Reelle", "TotalTempsPasse", "TotalTempsFacture",
                                       "Documents", "GestionMultiSalarie"});
    return l;
}

// The dossier's widths where they are narrower than the old product's.
constexpr int LargeurCode = 40;
constexpr int LargeurCodeBarre = 40;
constexpr int LargeurCodeTva = 10;
// Also the limit by which Libelle chooses between one joined label and a label with a description.
constexpr int LargeurLibelle = 120;

// One row of the articles' insert.
struct TxArticleEcrit {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    QString Type;
    // The dossier's family found through C.FamillesArticle. Labour leaves it empty.
    QString Famille;
    // Labour sets neither purchase price nor PAMP, so these stay at their defaults for it.
    Monnaie DernierPrixAchat;
    Monnaie Pamp;
    // Price before tax. For a part the base tariff comes before the price on its card; for labour
    // it is PrixHT.
    Monnaie PrixBase;
    double Coefficient = 0;
    // Written twice, as the sales unit and as the storage unit.
    QString Unite;
    bool GestionStock = false;
    double StockMinimum = 0;
    double StockMaximum = 0;
    bool PrestationHoraire = false;
    QString CodeTva;
    QString Note;
    QString CodeBarre;
    bool Actif = true;
    DateHeure CreeLe;
    DateHeure ModifieLe;
    DateHeure MajDernierPa;
    QString Descriptif;
    // BIEN for a part, SERVICE for labour. The finer nature (PIECE, PNEU, FLUIDE, MO) goes to the
    // garage row through TxArticleRepris and must not be confused with this one.
    QString Nature;
};

// Fills the insert by position: index n is parameter :pn in InsertionArticles. A column added or
// moved there has to change its SQL list, its type vector and this function together, or values
// land in the wrong column.
void Ecrire(TxInsertion& i, const TxArticleEcrit& a)
{
    i.Entier(0, a.Id);
    i.Chaine(1, a.Code, LargeurCode);
    i.Chaine(2, a.Libelle, LargeurLibelle);
    i.Chaine(3, a.Type, 12);
    i.Chaine(4, a.Famille, 20);
    i.Montant(5, a.DernierPrixAchat);
    i.Montant(6, a.Pamp);
    i.Montant(7, a.PrixBase);
    i.Reel(8, a.Coefficient);
    i.Chaine(9, a.Unite, 20);
    i.Chaine(10, a.Unite, 20);
    i.Booleen(11, a.GestionStock);
    i.Reel(12, a.StockMinimum);
    i.Reel(13, a.StockMaximum);
    i.Booleen(14, a.PrestationHoraire);
    i.Chaine(15, a.CodeTva, LargeurCodeTva);
    i.Memo(16, a.Note);
    i.Chaine(17, a.CodeBarre, LargeurCodeBarre);
    i.Booleen(18, a.Actif);
    i.DateH(19, a.CreeLe);
    i.DateH(20, a.ModifieLe);
    i.DateH(21, a.MajDernierPa);
    i.Memo(22, a.Descriptif);
    i.Chaine(23, a.Nature, 10);
    i.Suivante();
}

// The name and its continuation: one label when both fit, else the
// continuation as the description; the code for an empty label.
void Libelle(const QString& nom, const QString& suite, const QString& code, QString& libelle, QString& descriptif)
{
    libelle = nom;
    descriptif = suite;
    // The 1 counts the joining space. A name of 100 characters and a continuation of 19 make
    // exactly 120 and are joined; with a continuation of 20 they make 121, so the name stays alone
    // and the continuation remains the description.
    if (!suite.isEmpty() && nom.size() + 1 + suite.size() <= LargeurLibelle) {
        libelle = Rogner(nom + u' ' + suite);
        descriptif.clear();
    }
    if (libelle.isEmpty())
        libelle = code;
    libelle = xTronquer(libelle, LargeurLibelle);
}

// State shared by the two passes. Pris, Anciens, Taux and TarifBase must be filled before either
// pass starts, because they are read there without any check that they were loaded. It keeps a
// reference to the context, which must outlive it.
class TxEtapeArticles {
public:
    explicit TxEtapeArticles(TxContexte& c)
        : C(c), Gestion(c.Source.Gestion()), Biblio(c.Source.Biblio()), Articles(InsertionArticles()), Garage(InsertionGarage())
    {
    }

    void LireTarifBase();
    void ReprendrePieces();
    void ReprendreMainOeuvre();

    // A code missing from the table gives rate 0. The lookup respects case, unlike those for
    // articles, families and workshops.
    double TauxAncien(const QString& code) const { return Taux.value(code, 0); }

    TxContexte& C;
    // The management database, source of the tariff, the part families and the VAT rates.
    const QString Gestion;
    // The library database, source of the Piece and MainOeuvre tables.
    const QString Biblio;
    QHash<QString, double> Taux;
    // Base price by upper-cased part code. A part without an entry keeps the price of its card.
    QHash<QString, Monnaie> TarifBase;
    std::unique_ptr<TxInsertion> Articles;
    std::unique_ptr<TxInsertion> Garage;
    // Number of articles per garage nature, for the closing line of the report.
    TxCompteursNommes Natures;

private:
    void Retenir(const QString& cle, const TxArticleRepris& article, int32_t atelier, bool peinture, const QString& ancien,
                 bool renomme);
    // The code an article of this kind is saved under: its own, or, when an
    // earlier one of the kind has it ignoring case, the next free one, named
    // in the report.
    // `avis` names the old code, the earlier one and the code given.
    QString Code(const char* prefixe, const QString& avis, const QString& ancien, const QString& propose, bool& renomme);
    // The first old code of each kind's upper-cased key.
    QHash<QString, QString> Premiers;

public:
    // Upper-cased codes of the dossier's articles.
    QSet<QString> Pris;
    // Upper-cased codes of the old software's parts and labour.
    QSet<QString> Anciens;
    void LireAnciensCodes();

private:
    // Gives 0 both when the row names no workshop and when the name is unknown to the context.
    int32_t Atelier(const TxLecteur& l) const
    {
        const QString a = l.S(QStringLiteral("Atelier"));
        return a.isEmpty() ? 0 : C.Ateliers.value(xMajuscules(a), 0);
    }
    // A row without a usable creation date takes the context's current time, so the article is
    // never written with an empty one.
    DateHeure Creation(const TxLecteur& l) const
    {
        const DateHeure d = l.D(QStringLiteral("DateCreation"));
        return d.Jours() > 0 ? d : C.Maintenant;
    }
};

void TxEtapeArticles::Retenir(const QString& cle, const TxArticleRepris& article, int32_t atelier, bool peinture, const QString& ancien,
                              bool renomme)
{
    // What cites the renamed one finds it by its own spelling; the first of
    // a spelling keeps it.
    if (!renomme)
        C.Articles.insert(cle, article);
    else if (!C.ArticlesRenommes.contains(cle.left(2) + ancien))
        C.ArticlesRenommes.insert(cle.left(2) + ancien, article);
    // The order is that of InsertionGarage, where the article's number comes last.
    Garage->Chaine(0, article.Nature, 10);
    Garage->Entier(1, atelier, true);
    Garage->Booleen(2, peinture);
    Garage->Entier(3, article.Id);
    Garage->Suivante();
    Natures.Ajouter(article.Nature);
}

// Chooses the saved code and tells through `renomme` whether the kind already has this old code.
// It relies on C.Articles, so Retenir must have been called for each earlier row before the next
// call. The key is built from the old code, not the proposed one, so documents that cite the old
// code still find labour saved with a suffix.
QString TxEtapeArticles::Code(const char* prefixe, const QString& avis, const QString& ancien, const QString& propose, bool& renomme)
{
    const QString cle = QLatin1String(prefixe) + xMajuscules(ancien);
    renomme = C.Articles.contains(cle);
    // Cut before the comparison, so the test is made on the code as it would be saved. Two old
    // codes of 45 characters that share their first 40 therefore collide here although their keys
    // differ; the second is not `renomme` but still gets another code.
    const QString voulu = xTronquer(propose, LargeurCode);
    QString code = voulu;
    if (renomme || Pris.contains(xMajuscules(voulu))) {
        // A new code also leaves alone those old ones still to come, which
        // then keep their own.
        QSet<QString> evites = Pris;
        evites.unite(Anciens);
        code = xCodeLibre(evites, voulu, LargeurCode);
    }
    // Two different reports: a repeat within the kind names the earlier spelling, while a code
    // that merely clashes with one in the dossier is reported only when it really changed.
    if (renomme) {
        C.Nb.Ajouter(QStringLiteral("codes d'articles renommes"));
        C.Rapport.Avertir(xFormat(avis, {ancien, Premiers.value(cle), code}));
    } else {
        Premiers.insert(cle, ancien);
        if (code != voulu)
            C.Rapport.Avertir(xFormat(QStringLiteral("article %s : code déjà pris dans le dossier, repris sous le code %s"), {ancien, code}));
    }
    // Recorded at once, so that the next row, of either kind, sees this code as taken.
    Pris.insert(xMajuscules(code));
    return code;
}

// Keeps the prices of a single tariff, the one with the lowest code. With tariffs 1, 2 and 3, only
// the rows of tariff 1 enter TarifBase. Without a Tarif table the map stays empty and the card
// prices stand.
void TxEtapeArticles::LireTarifBase()
{
    TxSource& s = C.Source;
    const QString table = QStringLiteral("Tarif");
    if (!s.ATable(Gestion, table))
        return;
    const int64_t plusBas = std::llround(s.Scalaire(Gestion, TxRequeteAccess(table).Min(QStringLiteral("CodeTarif"))).toDouble());
    std::unique_ptr<TxLecteur> l = s.Lire(
        Gestion, TxRequeteAccess(table).Colonnes({QStringLiteral("CodeArticle"), QStringLiteral("CodeTarif"), QStringLiteral("Prix")}), table);
    // The prices are rounded to the centime. Should an article appear twice in this tariff, the
    // later row replaces the earlier.
    for (; !l->Fin(); l->Suivant())
        if (l->E(QStringLiteral("CodeTarif")) == plusBas)
            TarifBase.insert(xMajuscules(l->S(QStringLiteral("CodeArticle"))), xArrondirCentime(l->N(QStringLiteral("Prix"))));
    l->Fermer();
    s.Classer(Gestion, table, QStringLiteral("prix de vente HT des fiches (tarif de base)"), true);
}

// Must run before the passes: when a part needs a new code, those of parts not yet read and of all
// the labour have to be known, or the new code could take one of theirs.
void TxEtapeArticles::LireAnciensCodes()
{
    TxSource& s = C.Source;
    for (const QString& table : {QStringLiteral("Piece"), QStringLiteral("MainOeuvre")}) {
        if (!s.ATable(Biblio, table))
            continue;
        std::unique_ptr<TxLecteur> l = s.Lire(Biblio, TxRequeteAccess(table).Colonnes({QStringLiteral("Code")}));
        for (; !l->Fin(); l->Suivant())
            Anciens.insert(xMajuscules(l->S(QStringLiteral("Code"))));
        l->Fermer();
    }
}

// For each row of Piece: picks the code, deduces the nature, settles label, price and barcode,
// queues the article, then registers it with Retenir. Both batches are flushed after the loop.
void TxEtapeArticles::ReprendrePieces()
{
    TxRapport& r = C.Rapport;
    TxSource& s = C.Source;
    const QString table = QStringLiteral("Piece");
    if (!s.ATable(Biblio, table)) {
        r.Dire(QStringLiteral("  Pièces : ni bibliothèque (Biblio.mdb) ni table des pièces dans la gestion, aucune pièce à reprendre"));
        return;
    }
    const QMap<QString, QString> constantes = s.ColonnesConstantes(Biblio, table);
    NoterConstantes(C, table, constantes);
    // Family names in upper case by upper-cased code, which lets the searches for PNEU, LUBRIF and
    // HUILE below ignore case.
    QHash<QString, QString> familles;
    if (s.ATable(Gestion, QStringLiteral("Famille Piece"))) {
        std::unique_ptr<TxLecteur> f = s.Lire(
            Gestion, TxRequeteAccess(QStringLiteral("Famille Piece")).Colonnes({QStringLiteral("Code"), QStringLiteral("Nom")}));
        for (; !f->Fin(); f->Suivant())
            familles.insert(xMajuscules(f->S(QStringLiteral("Code"))), xMajuscules(f->S(QStringLiteral("Nom"))));
        f->Fermer();
    }

    // Barcodes met in this pass, upper-cased. The first part to show one keeps it; later ones are
    // saved without a barcode and reported.
    QSet<QString> codesBarres;
    int32_t ecartsPrix = 0;
    std::unique_ptr<TxLecteur> l = s.Lire(Biblio, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString code = l->S(QStringLiteral("Code"));
        const QString cle = xMajuscules(code);
        TxArticleEcrit a;
        // Numbers are handed out here rather than by the database, because the garage row and the
        // context's maps need the number before the article is flushed.
        a.Id = C.ProchainArticle++;
        bool renomme = false;
        a.Code = Code("P|", QStringLiteral("pièce %s : même code que la pièce %s à la casse près ; reprise sous le code %s, ses documents la suivent"),
                      code, code, renomme);
        a.Type = QStringLiteral("UNITE");

        const QString famille = l->S(QStringLiteral("FamillePiece"));
        const QString nomFamille = famille.isEmpty() ? QString() : familles.value(xMajuscules(famille));
        // PIECE unless something says otherwise. Tyres are tested first, so a family whose name
        // contains PNEU wins even over a ticked TvaSurHuile. A family named "Huiles moteur" gives
        // FLUIDE; a part with no family can still become FLUIDE through TvaSurHuile alone.
        QString nature = QStringLiteral("PIECE");
        if (nomFamille.contains(QLatin1String("PNEU")))
            nature = QStringLiteral("PNEU");
        else if (nomFamille.contains(QLatin1String("LUBRIF")) || nomFamille.contains(QLatin1String("HUILE")) ||
                 l->B(QStringLiteral("TvaSurHuile")))
            nature = QStringLiteral("FLUIDE");
        if (!famille.isEmpty())
            a.Famille = C.FamillesArticle.value(xMajuscules(famille));

        Libelle(l->S(QStringLiteral("Nom")), l->S(QStringLiteral("NomSuite")), code, a.Libelle, a.Descriptif);

        // The tariff price replaces the card's whenever there is one. Only gaps of at least 100 of
        // Monnaie's units, in either direction, are counted for the warning, so smaller ones pass
        // without a word.
        const Monnaie fiche = l->C(QStringLiteral("PxVenteHT"));
        a.PrixBase = fiche;
        if (auto it = TarifBase.constFind(cle); it != TarifBase.constEnd()) {
            a.PrixBase = *it;
            const Monnaie ecart = *it - fiche;
            if (ecart >= Monnaie::DepuisUnites(100) || ecart <= Monnaie::DepuisUnites(-100))
                ++ecartsPrix;
        }

        const QString codeBarre = l->S(QStringLiteral("CodeBarre"));
        if (!codeBarre.isEmpty()) {
            const QString cb = xMajuscules(codeBarre);
            if (codesBarres.contains(cb))
                r.Avertir(xFormat(QStringLiteral("pièce %s : code-barres %s déjà pris par une autre pièce, non repris"), {code, codeBarre}));
            else {
                codesBarres.insert(cb);
                a.CodeBarre = codeBarre;
            }
        }

        a.DernierPrixAchat = l->C(QStringLiteral("PrixAchat"));
        // Rounded to four decimals before it becomes an amount.
        a.Pamp = Monnaie::DepuisDouble(Arrondi4(l->N(QStringLiteral("PAMP"))));
        a.Coefficient = Arrondi4(l->N(QStringLiteral("CoeffPV")));
        a.Unite = QStringLiteral("U");
        // Parts named in C.SansStock lose stock management whatever their card says; the set is
        // searched by upper-cased code.
        if (C.SansStock.contains(cle)) {
            a.GestionStock = false;
            C.Nb.Ajouter(QStringLiteral("pieces sans gestion de stock (choix)"));
        } else
            a.GestionStock = l->B(QStringLiteral("GestionStock"));
        // A negative threshold in the source becomes 0, here and for the maximum.
        a.StockMinimum = std::max(l->N(QStringLiteral("StockMini")), 0.0);
        a.StockMaximum = std::max(l->N(QStringLiteral("StockMaxi")), 0.0);
        // The old VAT code is not carried over: it gives a rate, and the rate gives the dossier's
        // code.
        a.CodeTva = C.CodeTvaFiche(TauxAncien(l->S(QStringLiteral("CodeTva"))));
        a.Note = NoteReprise(l->S(QStringLiteral("Memo")), ColonnesRestantes(*l, PiecesUtilisees(), PiecesLibelles(), constantes, PiecesIgnorees()));
        a.Actif = !l->B(QStringLiteral("Sommeil"));
        a.CreeLe = Creation(*l);
        a.ModifieLe = l->D(QStringLiteral("DateModification"));
        a.MajDernierPa = l->D(QStringLiteral("DateMajDerPa"));
        a.Nature = QStringLiteral("BIEN");
        Ecrire(*Articles, a);

        // Comes after Code, which must not find this row's own key in C.Articles; otherwise every
        // part would look like a repeat.
        Retenir(QStringLiteral("P|") + cle, {a.Id, a.Type, nature, a.Libelle}, Atelier(*l), false, code, renomme);
        C.Nb.Ajouter(QStringLiteral("pieces reprises"));
        if (l->Nb() % 500 == 0)
            r.Avancer(xFormaterEntier(l->Nb()) + QStringLiteral(" pièces"));
    }
    l->Fermer();
    // The garage rows refer to the articles: those go first.
    Articles->Poser();
    Garage->Poser();
    // One warning with the total, rather than one per part.
    if (ecartsPrix > 0)
        r.Avertir(xAccorder(ecartsPrix, QStringLiteral("%d pièce : le prix du tarif diffère du prix de la fiche ; le tarif fait foi"),
                            QStringLiteral("%d pièces : le prix du tarif diffère du prix de la fiche ; le tarif fait foi"),
                            {QString::number(ecartsPrix)}));
    s.Classer(Biblio, table, QStringLiteral("pièces (articles)"), true);
}

// Same course as for the parts, without tariff, family, barcode or stock. It must follow
// ReprendrePieces, since the clash test below looks for the parts' keys.
void TxEtapeArticles::ReprendreMainOeuvre()
{
    TxSource& s = C.Source;
    const QString table = QStringLiteral("MainOeuvre");
    if (!s.ATable(Biblio, table))
        return;
    const QMap<QString, QString> constantes = s.ColonnesConstantes(Biblio, table);
    NoterConstantes(C, table, constantes);
    std::unique_ptr<TxLecteur> l = s.Lire(Biblio, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code"));
        const QString cle = xMajuscules(ancien);
        TxArticleEcrit a;
        QString propose = ancien;
        // Parts and labour share one column of codes, so labour named like a part proposes a
        // suffix: with a part VID, labour VID proposes VID-MO. A second labour row "vid" skips
        // this branch, as "M|VID" now exists, and is renamed by Code.
        if (!C.Articles.contains(QStringLiteral("M|") + cle) && C.Articles.contains(QStringLiteral("P|") + cle)) {
            C.Rapport.Avertir(QStringLiteral("main-d'oeuvre ") + ancien + QStringLiteral(" : une pièce porte déjà ce code, reprise sous ") + ancien +
                              QStringLiteral("-MO"));
            propose = ancien + QStringLiteral("-MO");
        }
        bool renomme = false;
        a.Code = Code("M|",
                      QStringLiteral("main-d'oeuvre %s : même code que la main-d'oeuvre %s à la casse près ; reprise sous le code %s, "
                                     "ses documents la suivent"),
                      ancien, propose, renomme);
        a.Id = C.ProchainArticle++;
        a.Type = QStringLiteral("PRESTATION");
        // An empty label falls back on the code as saved, suffix included.
        Libelle(l->S(QStringLiteral("Nom")), l->S(QStringLiteral("DesignationSuite")), a.Code, a.Libelle, a.Descriptif);
        a.PrixBase = l->C(QStringLiteral("PrixHT"));
        a.Unite = QStringLiteral("H");
        a.PrestationHoraire = true;
        a.CodeTva = C.CodeTvaFiche(TauxAncien(l->S(QStringLiteral("CodeTva"))));
        a.Note = NoteReprise(l->S(QStringLiteral("Memo")),
                             ColonnesRestantes(*l, MainOeuvreUtilisees(), MainOeuvreLibelles(), constantes, MainOeuvreIgnorees()));
        a.Actif = !l->B(QStringLiteral("Sommeil"));
        a.CreeLe = Creation(*l);
        a.ModifieLe = l->D(QStringLiteral("DateModification"));
        a.Nature = QStringLiteral("SERVICE");
        Ecrire(*Articles, a);

        // Filed under the old code, though the article may be saved under another. The last flag
        // but two, from "Gestion Ingredient", becomes MO_PEINTURE in the garage row.
        Retenir(QStringLiteral("M|") + cle, {a.Id, a.Type, QStringLiteral("MO"), a.Libelle}, Atelier(*l), l->B(QStringLiteral("Gestion Ingredient")),
                ancien, renomme);
        C.Nb.Ajouter(QStringLiteral("mains-d'oeuvre reprises"));
    }
    l->Fermer();
    // Articles first again, because the garage rows carry their numbers.
    Articles->Poser();
    Garage->Poser();
    s.Classer(Biblio, table, QStringLiteral("main-d'oeuvre (articles)"), true);
}

} // namespace

// Four decimals, halves away from zero: 1.23456 becomes 12345.6, then 12346, then 1.2346.
double Arrondi4(double x) { return std::round(x * 10000.0) / 10000.0; }

// The 24 columns, the parameters :p0 to :p23 and the 24 types run in the same order, the one
// Ecrire follows.
std::unique_ptr<TxInsertion> InsertionArticles()
{
    return std::make_unique<TxInsertion>(
        QStringLiteral("INSERT INTO ARTICLES (ID_ARTICLE, CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, DERNIER_PRIX_ACHAT, PAMP, PRIX_BASE_HT, "
                       "COEFFICIENT, UNITE_VENTE, UNITE_STOCKAGE, GESTION_STOCK, STOCK_MINIMUM, STOCK_MAXIMUM, PRESTATION_HORAIRE, CODE_TVA, "
                       "NOTE, CODE_BARRE, ACTIF, CREE_LE, MODIFIE_LE, DATE_MAJ_DERNIER_PA, DESCRIPTIF, NATURE) VALUES (:p0, :p1, :p2, :p3, "
                       ":p4, :p5, :p6, :p7, :p8, :p9, :p10, :p11, :p12, :p13, :p14, :p15, :p16, :p17, :p18, :p19, :p20, :p21, :p22, :p23)"),
        QVector<TxTypeParam>{tpEntier,  tpTexte,   tpTexte,   tpTexte, tpTexte,   tpMontant, tpMontant, tpMontant,
                             tpReel,    tpTexte,   tpTexte,   tpBooleen, tpReel,  tpReel,    tpBooleen, tpTexte,
                             tpMemo,    tpTexte,   tpBooleen, tpDateHeure, tpDateHeure, tpDate, tpMemo,   tpTexte});
}

// Upper-cased, because Code compares in that form. Articles already in the dossier before the run
// thus keep their codes and the incoming ones give way.
QSet<QString> CodesArticlesPris()
{
    QSet<QString> pris;
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral("SELECT CODE FROM ARTICLES"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        pris.insert(xMajuscules(q->Champ(0).Texte()));
    q->Fermer();
    return pris;
}

// Matching on ID_ARTICLE means that an existing garage row for the article is updated instead of
// being duplicated.
std::unique_ptr<TxInsertion> InsertionGarage()
{
    return std::make_unique<TxInsertion>(QStringLiteral("UPDATE OR INSERT INTO ARTICLES_RIVURA (NATURE_RIVURA, ID_ATELIER, MO_PEINTURE, ID_ARTICLE) "
                                                        "VALUES (:p0, :p1, :p2, :p3) MATCHING (ID_ARTICLE)"),
                                         QVector<TxTypeParam>{tpTexte, tpEntier, tpBooleen, tpEntier});
}

// Keys keep the spelling of the source, which TauxAncien then needs exactly.
QHash<QString, double> LireTauxAnciens(TxContexte& contexte)
{
    QHash<QString, double> r;
    TxSource& s = contexte.Source;
    std::unique_ptr<TxLecteur> l =
        s.Lire(s.Gestion(), TxRequeteAccess(QStringLiteral("Tva")).Colonnes({QStringLiteral("Code"), QStringLiteral("Taux")}));
    for (; !l->Fin(); l->Suivant())
        r.insert(l->S(QStringLiteral("Code")), l->N(QStringLiteral("Taux")));
    l->Fermer();
    return r;
}

// Parts are searched before labour, so a code held by both kinds gives the part. The result is
// null when neither has it, and the caller must test for that.
const TxArticleRepris* TrouverArticle(const TxContexte& contexte, const QString& ancien)
{
    for (const char* prefixe : {"P|", "M|"})
        if (const TxArticleRepris* a = contexte.Article(QLatin1String(prefixe), ancien))
            return a;
    return nullptr;
}

void ReprendreArticles(TxContexte& c)
{
    TxRapport& r = c.Rapport;
    r.Etape(QStringLiteral("Pièces et main-d'œuvre"));
    // One above the highest number in use, or 1 in an empty table.
    c.ProchainArticle = int32_t(xScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ID_ARTICLE), 0) + 1 FROM ARTICLES")));
    TxEtapeArticles e(c);
    e.Pris = CodesArticlesPris();
    e.LireAnciensCodes();
    e.Taux = LireTauxAnciens(c);
    // Set after the load, so code "0" means rate 0 even if the source gives it another.
    e.Taux.insert(QStringLiteral("0"), 0);
    e.LireTarifBase();
    e.ReprendrePieces();
    e.ReprendreMainOeuvre();
    // Refers to `e`, so it may only be used while this function runs.
    const auto taux = [&e](const QString& code) { return e.TauxAncien(code); };
    LesComptes(c, taux);
    LesFournisseurs(c);

    QString natures;
    // Each entry ends with a comma and a space; the loop below removes the last pair and leaves
    // the text empty when no article was taken over.
    for (const QString& n : e.Natures.Cles())
        natures += xFormat(QStringLiteral("%s %s, "), {n, xFormaterEntier(e.Natures.Valeur(n))});
    while (!natures.isEmpty() && (natures.endsWith(u',') || natures.endsWith(u' ')))
        natures.chop(1);
    r.Dire(QStringLiteral("  Pièces : %s ; main-d'œuvre : %s (natures : %s)"),
           {xFormaterEntier(c.Nb.Valeur(QStringLiteral("pieces reprises"))), xFormaterEntier(c.Nb.Valeur(QStringLiteral("mains-d'oeuvre reprises"))),
            natures});
    r.Noter(QStringLiteral("  comptes d'articles : %d ; fournisseurs d'articles : %d"),
            {QString::number(c.Nb.Valeur(QStringLiteral("comptes d'articles"))), QString::number(c.Nb.Valeur(QStringLiteral("fournisseurs d'articles")))});
}

} // namespace zov
