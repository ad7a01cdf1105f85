/*
 * Turns a count sheet, already loaded as a grid, into counts on the lines of a stock-taking.
 * CorrespondanceProposee guesses the columns, and ImporterComptage then works from the mapping it
 * is given. The import first adds the catalogue articles the stock-taking lacks, rereads it,
 * indexes its lines by the key of CleComptage, and only then walks the rows, so that added lines
 * can be matched too. A row that cannot be used adds to a tally in TxBilanComptage and the loop
 * goes on, while a wrong mapping or a stock-taking in the wrong state raises EZov.
 */
#include "data/catalogue/ComptageInventaire.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace zov {

namespace {

// Trimming and upper-casing go together, because codes from the file and from the stock-taking are
// compared as plain strings afterwards. Both sides must pass through here or equal codes would
// miss each other.
QString Majuscules(const QString& texte) { return QLocale().toUpper(Rogner(texte)); }

// Removes inner blanks as well as outer ones, so "35 / Bleu" and "35/Bleu" end up the same.
QString SansBlancs(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (QChar c : texte)
        if (!c.isSpace())
            r += c;
    return r;
}

// The first row's texts, every column of the sheet.
QStringList Entetes(const TxTableauFichier& t)
{
    QStringList r;
    for (int c = 0; c < t.NbColonnes; ++c)
        r << t.Cellule(0, c);
    return r;
}

bool EstNombre(const QString& texte)
{
    double v = 0;
    return EssayerNombre(texte, v);
}

// An unmapped column (-1) reads as empty text, which lets the import treat a sheet without batch,
// serial or combination columns like one whose cells are blank.
QString Cellule(const TxTableauFichier& t, int ligne, int32_t colonne)
{
    return colonne < 0 ? QString() : Rogner(t.Cellule(ligne, colonne));
}

} // namespace

// For " ab1 " with combination "35 / Bleu" and neither batch nor serial the key is
// "AB1|||35/BLEU". Empty parts keep their separator, so batch X ("AB1|X||") and serial X
// ("AB1||X|") stay distinct.
QString CleComptage(const QString& reference, const QString& lot, const QString& serie, const QString& gamme)
{
    return Majuscules(reference) + u'|' + Majuscules(lot) + u'|' + Majuscules(serie) + u'|' + SansBlancs(Majuscules(gamme));
}

// Keeps the first messages and merely counts the others: 20 calls leave 15 entries in Details and
// NbDetailsOmis at 5. The tallies are kept apart by the caller, so they stay exact whatever is
// dropped here.
void TxBilanComptage::Signaler(const QString& message)
{
    if (Details.size() < DetailsMax)
        Details << message;
    else
        ++NbDetailsOmis;
}

QString TxBilanComptage::Texte() const
{
    const auto phrase = [](int32_t n, const char* singulier, const char* pluriel) {
        return Denombrer(n, QString::fromUtf8(singulier), QString::fromUtf8(pluriel));
    };
    QString t = phrase(NbLues, "%d ligne lue dans le fichier, ", "%d lignes lues dans le fichier, ")
                + phrase(NbComptees, "%d ligne de l'inventaire comptée.", "%d lignes de l'inventaire comptées.");
    // The order of this table is the order of the sentences in the report. Counters at zero are
    // skipped by the loop below, so a new tally needs only a row here.
    const struct {
        int32_t Nombre;
        const char* Singulier;
        const char* Pluriel;
    } suites[] = {
        {NbAjoutees, "%d article du catalogue ajouté à l'inventaire par le fichier.",
         "%d articles du catalogue ajoutés à l'inventaire par le fichier."},
        {NbAZero, "%d ligne absente du fichier comptée à zéro.", "%d lignes absentes du fichier comptées à zéro."},
        {NbInconnues, "%d référence inconnue de l'inventaire.", "%d références inconnues de l'inventaire."},
        {NbSansLot, "%d ligne sans lot ni n° de série pour un article suivi.",
         "%d lignes sans lot ni n° de série pour un article suivi."},
        {NbSansGamme, "%d ligne sans combinaison de gamme pour un article à gammes.",
         "%d lignes sans combinaison de gamme pour un article à gammes."},
        {NbQuantiteInvalide, "%d quantité illisible.", "%d quantités illisibles."},
        {NbSansQuantite, "%d ligne sans quantité, laissée telle quelle.", "%d lignes sans quantité, laissées telles quelles."},
        {NbSansReference, "%d ligne sans référence.", "%d lignes sans référence."},
        {NbDoublons, "%d référence en double dans le fichier, la dernière l'emporte.",
         "%d références en double dans le fichier, la dernière l'emporte."},
    };
    for (const auto& s : suites)
        if (s.Nombre > 0)
            t += u' ' + phrase(s.Nombre, s.Singulier, s.Pluriel);
    t += QStringLiteral("\r\n");
    t += NbRestantes <= 0 ? Traduire(QStringLiteral("Toutes les lignes de l'inventaire sont comptées."))
                          : phrase(NbRestantes, "%d ligne de l'inventaire reste à compter.",
                                   "%d lignes de l'inventaire restent à compter.");
    if (!Details.isEmpty())
        t += QStringLiteral("\r\n\r\n") + Details.join(QStringLiteral("\r\n"));
    // Messages are omitted only once Details is full, so this line always closes a list already
    // printed above.
    if (NbDetailsOmis > 0)
        t += QStringLiteral("\r\n") + phrase(NbDetailsOmis, "… et %d autre ligne signalée.", "… et %d autres lignes signalées.");
    return t;
}

namespace TxInventaires {

// Header names are tried first, and the quantity cell of the first row then tells whether that row
// holds titles or data. Without titles the columns are guessed from their contents. An empty grid
// gives the default mapping, with no column set.
TxCorrespondanceComptage CorrespondanceProposee(const TxTableauFichier& tableau)
{
    TxCorrespondanceComptage c;
    if (tableau.NbLignes() == 0)
        return c;
    const QStringList entetes = Entetes(tableau);
    c.ColReference = ColonneSelonEntetes(entetes, {QStringLiteral("reference"), QStringLiteral("ref"),
                                                   QStringLiteral("code article"), QStringLiteral("code"), QStringLiteral("article")});
    c.ColQuantite = ColonneSelonEntetes(
        entetes, {QStringLiteral("quantite comptee"), QStringLiteral("qte comptee"), QStringLiteral("quantite"), QStringLiteral("qte"),
                  QStringLiteral("constate"), QStringLiteral("comptee"), QStringLiteral("compte"), QStringLiteral("stock compte")});
    c.ColLot = ColonneSelonEntetes(entetes, {QStringLiteral("lot"), QStringLiteral("n° lot"), QStringLiteral("numero de lot"),
                                             QStringLiteral("no lot")});
    c.ColSerie = ColonneSelonEntetes(entetes, {QStringLiteral("n° serie"), QStringLiteral("n° de serie"),
                                               QStringLiteral("numero de serie"), QStringLiteral("no serie"), QStringLiteral("serie")});
    c.ColGamme = ColonneSelonEntetes(entetes, {QStringLiteral("gamme"), QStringLiteral("combinaison"),
                                               QStringLiteral("taille / couleur"), QStringLiteral("taille"), QStringLiteral("couleur")});
    // A number under the recognised quantity column means the first row is already a count, not a
    // title.
    if (c.ColQuantite >= 0) {
        c.PremiereLigneEnTete = !EstNombre(tableau.Cellule(0, c.ColQuantite));
    } else if (c.ColReference < 0) {
        // Neither main column was recognised, so the first row is taken as data.
        c.PremiereLigneEnTete = false;
    } else {
        // With a reference title but no quantity title, one numeric cell anywhere in the first row
        // is enough to treat it as data.
        c.PremiereLigneEnTete = true;
        for (const QString& e : entetes)
            if (EstNombre(e))
                c.PremiereLigneEnTete = false;
    }
    if (c.PremiereLigneEnTete)
        return c;
    // Without titles the reference is taken from column 0 and the quantity from the first numeric
    // cell after it: "AB1", "Vis", "12" gives columns 0 and 2. If no cell qualifies, ColQuantite
    // keeps its earlier value, and -1 makes the import refuse the mapping.
    c.ColReference = 0;
    for (int col = 1; col < tableau.NbColonnes; ++col)
        if (EstNombre(tableau.Cellule(0, col))) {
            c.ColQuantite = col;
            break;
        }
    return c;
}

// Needs a valid ColReference, since the cell is read without the check for -1; ImporterComptage
// tests it before calling. The inventory passed in is not updated, so the caller must read it
// again to see the new lines.
int32_t AjouterReferencesDuFichier(int64_t id, const TxInventaire& inventaire, const TxTableauFichier& tableau,
                                   const TxCorrespondanceComptage& correspondance)
{
    // Starts with the codes already in the stock-taking and grows with each new reference of the
    // file, so a reference repeated on ten rows is looked up once.
    QSet<QString> connus;
    for (const TxLigneInventaire& l : inventaire.Lignes)
        connus.insert(Majuscules(l.CodeArticle));
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        // Prepared once and reopened for each reference. Only stock-managed articles qualify, a
        // NULL flag counting as false, and a NOMENCLATURE article needs FABRICATION_PREALABLE. The
        // CAST gives the parameter a type inside UPPER, and the ordering picks the lowest id if
        // several codes differ only by case.
        auto article = Connexion().Requete(QStringLiteral(
            "SELECT FIRST 1 A.ID_ARTICLE FROM ARTICLES A WHERE UPPER(A.CODE) = UPPER(CAST(? AS VARCHAR(40))) AND COALESCE(A.GESTION_STOCK, FALSE) "
            "AND UPPER(COALESCE(A.TYPE_ARTICLE, '')) NOT IN ('PRESTATION', 'COMPOSE') "
            "AND NOT (UPPER(COALESCE(A.TYPE_ARTICLE, '')) = 'NOMENCLATURE' AND NOT COALESCE(A.FABRICATION_PREALABLE, FALSE)) "
            "ORDER BY A.ID_ARTICLE"));
        for (int r = correspondance.PremiereLigneEnTete ? 1 : 0; r < tableau.NbLignes(); ++r) {
            if (tableau.LigneVide(r))
                continue;
            const QString reference = Majuscules(tableau.Cellule(r, correspondance.ColReference));
            if (reference.isEmpty() || connus.contains(reference))
                continue;
            // Recorded before the length test and the lookup, so a reference that fails either is
            // not tried again on later rows.
            connus.insert(reference);
            // No article code is longer.
            if (reference.size() > 40)
                continue;
            article->LierPositions({Rogner(tableau.Cellule(r, correspondance.ColReference))});
            if (article->Ouvrir()) {
                // The id is read while the cursor is open; closing it then frees the query for the
                // next reference.
                const int32_t idArticle = article->Champ(0).Entier();
                article->Fermer();
                n += AjouterLignesArticle(id, inventaire.IdDepot, idArticle, false);
            }
        }
    });
    return n;
}

// The order matters: mapping checks, state check, additions, indexes, then the counts in one
// transaction. An exception inside that transaction reaches the caller instead of a report.
TxBilanComptage ImporterComptage(int64_t id, const TxTableauFichier& tableau, const TxCorrespondanceComptage& corr)
{
    if (corr.ColReference < 0 || corr.ColQuantite < 0)
        throw EZov(Traduire(QStringLiteral("Dites quelle colonne du fichier porte la référence et laquelle la quantité.")));
    if (corr.ColReference == corr.ColQuantite)
        throw EZov(Traduire(QStringLiteral("La référence et la quantité ne peuvent pas être la même colonne.")));
    TxBilanComptage b;
    TxInventaire inv = Lire(id, false);
    if (!inv.EnCours())
        throw EZov(Traduire(QStringLiteral("Seul un inventaire en cours reçoit un fichier de comptage.")));
    b.NbAjoutees = AjouterReferencesDuFichier(id, inv, tableau, corr);
    // Read again so that the indexes below cover the added lines and their ids.
    if (b.NbAjoutees > 0)
        inv = Lire(id, false);

    // Holds positions in inv.Lignes, so inv must not be reloaded or reordered from here to the end
    // of the row loop.
    QHash<QString, int> parCle;
    // Serves two purposes: a code missing from it is not in the stock-taking, and its value is
    // true as soon as one line of the code is tracked by batch or serial.
    QHash<QString, bool> suiviParCode;
    QSet<QString> aGammes;
    QHash<int32_t, int> lignesParArticle;
    for (int i = 0; i < inv.Lignes.size(); ++i) {
        const TxLigneInventaire& l = inv.Lignes[i];
        parCle.insert(CleComptage(l.CodeArticle, l.NumeroLot, l.NumeroSerie, l.LibelleGamme), i);
        const QString code = Majuscules(l.CodeArticle);
        suiviParCode[code] = suiviParCode.value(code, false) || l.Suivi();
        if (l.IdLigneGamme1 > 0)
            aGammes.insert(code);
        ++lignesParArticle[l.IdArticle];
    }
    QSet<QString> vues;

    Connexion().DansTransaction([&] {
        // Must come before the update below, which matches only a header in COMPTAGE. That update
        // also catches a state changed since the stock-taking was read, by touching no row.
        if (inv.Etat == QLatin1String("PREPARATION"))
            PasserEnComptage(id);
        // The header stays locked while the file is counted.
        if (Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES SET ETAT = ETAT WHERE ID_INVENTAIRE = ? AND ETAT = 'COMPTAGE'"),
                                 {qlonglong(id)})
            == 0)
            throw EZov(Traduire(QStringLiteral("Seul un inventaire en cours reçoit un fichier de comptage.")));
        TxCompteurLignes compteur;
        for (int r = corr.PremiereLigneEnTete ? 1 : 0; r < tableau.NbLignes(); ++r) {
            if (tableau.LigneVide(r))
                continue;
            const int numero = r + 1;
            const QString reference = Cellule(tableau, r, corr.ColReference);
            if (reference.isEmpty()) {
                ++b.NbSansReference;
                continue;
            }
            // Rows without a reference never get here, so NbLues counts only rows that name an
            // article.
            ++b.NbLues;
            const QString texteQuantite = Cellule(tableau, r, corr.ColQuantite);
            if (texteQuantite.isEmpty()) {
                ++b.NbSansQuantite;
                continue;
            }
            double quantite = 0;
            // Zero is a valid count; a negative quantity is reported like unreadable text.
            if (!EssayerNombre(texteQuantite, quantite) || quantite < 0) {
                ++b.NbQuantiteInvalide;
                b.Signaler(Format(Traduire(QStringLiteral("Ligne %d, %s : quantité « %s » illisible.")),
                                  {numero, reference, texteQuantite}));
                continue;
            }
            const QString lot = Cellule(tableau, r, corr.ColLot);
            const QString serie = Cellule(tableau, r, corr.ColSerie);
            const QString gamme = Cellule(tableau, r, corr.ColGamme);
            const QString code = Majuscules(reference);
            const auto suivi = suiviParCode.constFind(code);
            if (suivi == suiviParCode.constEnd()) {
                ++b.NbInconnues;
                b.Signaler(Format(Traduire(QStringLiteral("Ligne %d : référence « %s » absente de l'inventaire.")),
                                  {numero, reference}));
                continue;
            }
            QString cle;
            if (*suivi) {
                if (lot.isEmpty() && serie.isEmpty()) {
                    ++b.NbSansLot;
                    b.Signaler(Format(Traduire(QStringLiteral("Ligne %d, %s : article suivi par lot ou n° de série, précisez-le.")),
                                      {numero, reference}));
                    continue;
                }
                cle = CleComptage(reference, lot, serie, gamme);
            } else {
                // Batch and serial cells are ignored for an untracked article: AB1 with batch L7
                // still gives "AB1|||", the key of its line.
                cle = CleComptage(reference, QString(), QString(), gamme);
            }
            if (aGammes.contains(code) && gamme.isEmpty()) {
                ++b.NbSansGamme;
                b.Signaler(Format(Traduire(QStringLiteral(
                                      "Ligne %d, %s : article à gammes, précisez la combinaison (colonne Gamme, « 35 / Bleu »).")),
                                  {numero, reference}));
                continue;
            }
            const auto trouvee = parCle.constFind(cle);
            if (trouvee == parCle.constEnd()) {
                ++b.NbInconnues;
                b.Signaler(!gamme.isEmpty()
                               ? Format(Traduire(QStringLiteral("Ligne %d, %s : combinaison « %s » absente de l'inventaire.")),
                                        {numero, reference, gamme})
                               : Format(Traduire(QStringLiteral("Ligne %d, %s : lot « %s » ou n° « %s » absent de l'inventaire.")),
                                        {numero, reference, lot, serie}));
                continue;
            }
            const TxLigneInventaire& ligne = inv.Lignes[*trouvee];
            // A line tied to one serial number stands for a single item, so only 0 and 1 make
            // sense.
            if (ligne.IdSerie > 0 && quantite != 0 && quantite != 1) {
                ++b.NbQuantiteInvalide;
                b.Signaler(Format(Traduire(QStringLiteral("Ligne %d, %s : un exemplaire est présent (1) ou absent (0), pas « %s ».")),
                                  {numero, reference, texteQuantite}));
                continue;
            }
            // Tested after every refusal, so a rejected row does not count as a first occurrence.
            // With AB1 at 5 then at 7, NbComptees is 1, NbDoublons is 1, and both quantities are
            // sent in turn, 7 last.
            if (vues.contains(cle)) {
                ++b.NbDoublons;
                b.Signaler(Format(Traduire(QStringLiteral("Ligne %d, %s : en double dans le fichier, la dernière l'emporte.")),
                                  {numero, reference}));
            } else {
                vues.insert(cle);
                ++b.NbComptees;
            }
            // The last argument is true when the article has just one line in this stock-taking.
            compteur.Compter(id, ligne.Id, ligne.IdArticle, quantite, lignesParArticle.value(ligne.IdArticle) == 1);
        }
        if (corr.AbsentsAZero) {
            // The lines are read afresh because the flags in inv date from before the row loop; a
            // line counted by this file or earlier is left alone.
            for (const TxLigneInventaire& l : Lire(id, false).Lignes)
                if (!l.Compte) {
                    compteur.Compter(id, l.Id, l.IdArticle, 0, lignesParArticle.value(l.IdArticle) == 1);
                    ++b.NbAZero;
                }
        }
    });
    // NULL means not counted yet, so a line counted at zero is not among those remaining.
    b.NbRestantes = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND STOCK_CONSTATE IS NULL"), {qlonglong(id)}, 0);
    return b;
}

} // namespace TxInventaires

} // namespace zov
