/*
 * Turns a described data set into one workbook or CSV file. JeuxExport builds the list of sets,
 * each a full SELECT with its titles, file name and placement for extra fields; ExporterJeu takes
 * one, runs it in a read-only transaction, loads the rows into memory and hands them to
 * TxExportListe for writing. Column type and cell value are derived separately from the same
 * field, by TypeColonneChamp and ValeurExport, so the two switches must stay in step. A set
 * flagged AvecPeriode must name the parameters DU and AU in its SQL, since ExporterJeu binds them
 * on that flag alone.
 */
#include "screens/30-exchange/data/Export.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Zones.h"
#include "data/catalogue/Situation.h"
#include "data/catalogue/Technique.h"
#include "platform/rtl/FichiersPartages.h"

#include <QDir>
#include <QTime>

namespace zov {

// A variable, not a constant, so its value can change at run time. ExporterJeu compares it with
// the row count for xlsx; a CSV is not held to it.
int32_t MaxLignesExportClasseur = MaxLignesClasseur;

namespace {

// Labels may hold accents, so they are read as UTF-8, then translated at the moment of the call.
// Key, file name and placement are read as Latin-1 and must stay plain ASCII: an accent typed
// there in UTF-8 would come out as two wrong characters.
TxJeuExport Jeu(const char* cle, const char* libelle, const QString& sql, bool avecPeriode, const char* fichier,
                const char* emplacement)
{
    TxJeuExport j;
    j.Cle = QString::fromLatin1(cle);
    j.Libelle = Traduire(QString::fromUtf8(libelle));
    j.Sql = sql;
    j.AvecPeriode = avecPeriode;
    j.Fichier = QString::fromLatin1(fichier);
    j.Emplacement = QString::fromLatin1(emplacement);
    return j;
}

// The extra-field fragment brings its own leading comma, or is empty, which is why the text before
// it ends without one. The fragments rely on the aliases A and TQ of the FROM clause appended
// last. The left joins keep an article that has no family, garage or technical row; the columns
// from there are then null.
QString SqlArticles()
{
    return QStringLiteral(
               "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE, A.FAMILLE, F.LIBELLE AS FAMILLE_LIBELLE, A.CODE_BARRE, "
               " A.PRIX_BASE_HT, A.PRIX_BASE_TTC, A.DERNIER_PRIX_ACHAT, A.PAMP, A.CODE_TVA, "
               " A.UNITE_VENTE, A.UNITE_STOCKAGE, A.GESTION_STOCK, A.STOCK_MINIMUM, A.STOCK_MAXIMUM, "
               " A.POIDS_NET, A.POIDS_BRUT, A.ACTIF, A.ETAT, A.NATURE, A.VALORISATION, A.DESCRIPTIF, A.NOTE, "
               " GA.NATURE_RIVURA, GA.MO_PEINTURE, "
               " ATL.CODE AS ATELIER, ")
        + SqlDimensionPneu(QStringLiteral("TQ"))
        + QStringLiteral(" AS PNEU_DIMENSION,"
                         "  TQ.PNEU_CHARGE, TQ.PNEU_VITESSE, TQ.PNEU_SAISON, TQ.PNEU_MARQUE, TQ.PNEU_PROFIL,"
                         "  TQ.PNEU_RENFORCE, TQ.PNEU_RUNFLAT, TQ.PNEU_ENERGIE, TQ.PNEU_MOUILLE, TQ.PNEU_BRUIT_DB,"
                         "  TQ.PNEU_BRUIT_CLASSE, TQ.PNEU_NEIGE, TQ.PNEU_GLACE, TQ.PNEU_EPREL,"
                         "  TQ.FLUIDE_VISCOSITE, TQ.FLUIDE_ACEA, TQ.FLUIDE_API, TQ.FLUIDE_HOMOLOGATIONS,"
                         "  TQ.PIECE_REF_ORIGINE, TQ.PIECE_EQUIPEMENTIER, TQ.PIECE_REF_EQUIPEMENTIER,"
                         "  TQ.PIECE_REMPLACEE_PAR, TQ.PIECE_REEMPLOI,"
                         "  TQ.FORFAIT_MARQUES, TQ.FORFAIT_MODELES, TQ.FORFAIT_VALIDE_DU, TQ.FORFAIT_VALIDE_AU")
        + SqlZonesEmplacement(QStringLiteral("ARTICLE"), QStringLiteral("A"))
        + QStringLiteral(" FROM ARTICLES A LEFT JOIN FAMILLES_ARTICLE F ON F.CODE = A.FAMILLE"
                         " LEFT JOIN ARTICLES_RIVURA GA ON GA.ID_ARTICLE = A.ID_ARTICLE"
                         " LEFT JOIN ATELIERS ATL ON ATL.ID_ATELIER = GA.ID_ATELIER"
                         " LEFT JOIN ARTICLES_TECHNIQUE TQ ON TQ.ID_ARTICLE = A.ID_ARTICLE ORDER BY A.CODE");
}

// A field's value as the writer takes it: texts as text, Booleans, dates
// and timestamps as dates, a time of day as its text, numbers as they are.
QVariant ValeurExport(const TxChamp& champ)
{
    // A null becomes an invalid QVariant, which keeps it distinct from zero, false or an empty
    // text.
    if (champ.EstNull())
        return {};
    switch (champ.Type()) {
    case fb::tyTexte:
    case fb::tyBlob: return champ.Texte();
    case fb::tyBooleen: return champ.Booleen();
    case fb::tyDate:
    case fb::tyHorodatage: return QVariant::fromValue(champ.Date());
    // TypeColonneChamp declares a time of day as a text column, so the value goes out as text too,
    // such as 08:05:00.
    case fb::tyHeure: return champ.Valeur().toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return champ.Valeur();
    }
}

} // namespace

QString SqlZonesEmplacement(const QString& emplacement, const QString& alias)
{
    // Callers join the result straight into a column list, which stays valid SQL when nothing is
    // added.
    if (!TxZones::Disponible())
        return {};
    // The checked column names of the definitions, never a name read as is.
    return TxZones::ColonnesSql(emplacement, alias, {});
}

QVector<TxJeuExport> JeuxExport()
{
    // The parameter names must match those bound in ExporterJeu. BETWEEN takes in both ends, so a
    // period from 1 to 31 January includes documents of either day.
    const QString periode = QStringLiteral("BETWEEN :DU AND :AU");
    // Customers and suppliers join TIERS again because their extra columns are addressed through
    // alias T. For sales documents the FIRST 1 subqueries take the vehicle of lowest ORDRE, which
    // keeps one row per document. The + 0 in the line joins stops Firebird from using an index on
    // P.ID_PIECE there, leaving the date condition to narrow the documents. The cast on DATE_MVT
    // drops the time, so a movement of 31 January at 14:30 stays within a period ending that day.
    return {
        Jeu("CLIENTS", "Clients",
            QStringLiteral("SELECT V.*") + SqlZonesEmplacement(QStringLiteral("CLIENT"), QStringLiteral("T"))
                + QStringLiteral(" FROM V_CLIENTS V JOIN TIERS T ON T.ID_TIERS = V.ID_TIERS ORDER BY V.CODE"),
            false, "clients", "CLIENT"),
        Jeu("FOURNISSEURS", "Fournisseurs",
            QStringLiteral("SELECT V.*") + SqlZonesEmplacement(QStringLiteral("FOURNISSEUR"), QStringLiteral("T"))
                + QStringLiteral(" FROM V_FOURNISSEURS V JOIN TIERS T ON T.ID_TIERS = V.ID_TIERS ORDER BY V.CODE"),
            false, "fournisseurs", "FOURNISSEUR"),
        Jeu("ARTICLES", "Articles", SqlArticles(), false, "articles", "ARTICLE"),
        Jeu("FAMILLES_ARTICLE", "Familles d'articles", QStringLiteral("SELECT * FROM FAMILLES_ARTICLE ORDER BY CODE"),
            false, "familles-articles", ""),
        Jeu("VEHICULES", "Véhicules", QStringLiteral("SELECT * FROM V_VEHICULES ORDER BY IMMATRICULATION"), false,
            "vehicules", ""),
        Jeu("STOCK", "Situation du stock",
            SqlSituationStock(Traduire(QStringLiteral("Négatif")), Traduire(QStringLiteral("Sous le minimum")),
                              Traduire(QStringLiteral("Au-dessus du maximum")))
                + QStringLiteral(" ORDER BY A.CODE, D.CODE"),
            false, "stock", ""),
        Jeu("PIECES_VENTE", "Documents de vente de la période",
            QStringLiteral("SELECT P.*, (SELECT FIRST 1 PV.IMMATRICULATION FROM PIECES_VENTE_VEHICULES PV "
                           "  WHERE PV.ID_PIECE = P.ID_PIECE ORDER BY PV.ORDRE) AS IMMATRICULATION, "
                           "(SELECT FIRST 1 PV.KILOMETRAGE FROM PIECES_VENTE_VEHICULES PV "
                           "  WHERE PV.ID_PIECE = P.ID_PIECE ORDER BY PV.ORDRE) AS KILOMETRAGE, "
                           "ORX.ETAT_ATELIER, ORX.ENTREE_LE, ORX.HEURE_RESTITUTION, ORX.ACCORD AS ACCORD_CLIENT, "
                           "ORX.ACCORD_LE, ORX.ACCORD_MODE FROM PIECES_VENTE P "
                           "LEFT JOIN PIECES_VENTE_OR ORX ON ORX.ID_PIECE = P.ID_PIECE WHERE P.DATE_PIECE ")
                + periode + QStringLiteral(" ORDER BY P.DATE_PIECE, P.ID_PIECE"),
            true, "pieces-vente", "PIECE_VENTE"),
        Jeu("PIECES_VENTE_LIGNES", "Lignes des documents de vente de la période",
            QStringLiteral("SELECT L.* FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE + 0 = L.ID_PIECE "
                           "WHERE P.DATE_PIECE ")
                + periode + QStringLiteral(" ORDER BY L.ID_PIECE, L.ORDRE"),
            true, "pieces-vente-lignes", "PIECE_VENTE_LIGNE"),
        Jeu("PIECES_ACHAT", "Documents d'achat de la période",
            QStringLiteral("SELECT * FROM PIECES_ACHAT WHERE DATE_PIECE ") + periode
                + QStringLiteral(" ORDER BY DATE_PIECE, ID_PIECE"),
            true, "pieces-achat", "PIECE_ACHAT"),
        Jeu("PIECES_ACHAT_LIGNES", "Lignes des documents d'achat de la période",
            QStringLiteral("SELECT L.* FROM PIECES_ACHAT_LIGNES L JOIN PIECES_ACHAT P ON P.ID_PIECE + 0 = L.ID_PIECE "
                           "WHERE P.DATE_PIECE ")
                + periode + QStringLiteral(" ORDER BY L.ID_PIECE, L.ORDRE"),
            true, "pieces-achat-lignes", "PIECE_ACHAT_LIGNE"),
        Jeu("MOUVEMENTS", "Mouvements de stock de la période",
            QStringLiteral("SELECT * FROM MOUVEMENTS_STOCK WHERE CAST(DATE_MVT AS DATE) ") + periode
                + QStringLiteral(" ORDER BY DATE_MVT, ID_MOUVEMENT"),
            true, "mouvements-stock", ""),
        Jeu("REGLEMENTS_CLIENTS", "Règlements clients de la période",
            QStringLiteral("SELECT * FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT ") + periode
                + QStringLiteral(" ORDER BY DATE_REGLEMENT"),
            true, "reglements-clients", ""),
    };
}

// Needs the field's type and not its value, so ExporterJeu can use it for a result without rows.
// Blobs, times of day and unlisted types fall to text.
TxTypeColonne TypeColonneChamp(const TxChamp& champ)
{
    switch (champ.Type()) {
    case fb::tyEntier: return tcEntier;
    case fb::tyBooleen: return tcBooleen;
    case fb::tyDecimal:
    case fb::tyReel: return tcDecimal;
    case fb::tyDate: return tcDate;
    case fb::tyHorodatage: return tcDateHeure;
    default: return tcTexte;
    }
}

// The file is written last, so a failing query or an oversized set throws before any output; the
// folder may already have been created by then.
QString ExporterJeu(const TxJeuExport& jeu, TxFormatExport format, const QString& dossier, DateHeure du, DateHeure au,
                    int& nbLignes)
{
    if (format == feJson)
        throw EZov(Traduire(QStringLiteral("Les exports globaux s'écrivent en Excel ou en CSV ; le JSON reste aux listes.")));
    // Reset ahead of the folder and query steps, so a failure there leaves zero and not the count
    // of an earlier export.
    nbLignes = 0;
    QString raison;
    if (dossier.isEmpty() || !CreerDossierPartage(dossier, raison))
        throw EZov(Format(Traduire(QStringLiteral("Le dossier de sortie %s n'a pas pu être créé.")), {dossier}));
    // The set pieces-vente for January 2030 becomes pieces-vente-20300101-20300131 plus the
    // format's extension; a set without a period keeps its bare name.
    QString nom = jeu.Fichier;
    if (jeu.AvecPeriode)
        nom += u'-' + du.VersDate().toString(QStringLiteral("yyyyMMdd")) + u'-'
            + au.VersDate().toString(QStringLiteral("yyyyMMdd"));
    const QString chemin = QDir(dossier).filePath(nom + TxExportListe::Extension(format));

    QVector<TxZone> zones;
    if (!jeu.Emplacement.isEmpty() && TxZones::Disponible())
        zones = TxZones::PourEmplacement(jeu.Emplacement);

    QVector<TxColonneExport> colonnes;
    QVector<QVariantList> lignes;
    {
        TxConnexion& c = ConnexionCourante();
        // A whole-set export writes nothing: its reads run in a read-only
        // transaction of their own.
        const std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
        // Declared after the transaction, so when an exception unwinds the block the query is
        // destroyed before the transaction it runs in.
        TxRequete q(c, *tx, jeu.Sql);
        if (jeu.AvecPeriode) {
            // Any time of day is stripped, so the bounds sent are the same whole days that the
            // file name shows.
            q.Lier(QStringLiteral("DU"), du.SansHeure().VersDate());
            q.Lier(QStringLiteral("AU"), au.SansHeure().VersDate());
        }
        // The result tells whether a first row exists. The columns are built either way, so an
        // empty set still has its headings.
        bool ligne = q.Ouvrir();
        const int n = q.NbChamps();
        for (int i = 0; i < n; ++i) {
            const QString nomChamp = q.NomChamp(i);
            QString titre = nomChamp;
            // A field that belongs to an extra zone takes the zone's label as its heading; the
            // others keep their database name. The comparison ignores case.
            for (const TxZone& z : zones)
                if (z.Colonne.compare(nomChamp, Qt::CaseInsensitive) == 0) {
                    titre = z.Libelle;
                    break;
                }
            colonnes << TxExportListe::ColonneExport(titre, TypeColonneChamp(q.Champ(i)), 120);
        }
        // The first row was already fetched on opening, so the loop advances only after using the
        // current one. With a limit of 3, three rows are accepted and the fourth raises the
        // refusal.
        for (; ligne; ligne = q.Suivant()) {
            // A workbook past its last row would not open: refused before
            // anything is written.
            if (format == feXlsx && lignes.size() >= MaxLignesExportClasseur)
                throw EZov(Format(Traduire(QStringLiteral("« %s » compte plus de %d lignes : un classeur Excel n'en tient "
                                                          "pas davantage. Exportez ce jeu en CSV.")),
                                  {jeu.Libelle, MaxLignesExportClasseur}));
            QVariantList valeurs;
            valeurs.reserve(n);
            for (int i = 0; i < n; ++i)
                valeurs << ValeurExport(q.Champ(i));
            lignes << valeurs;
        }
        q.Fermer();
        tx->Valider();
    }
    // Runs after the block above has ended, so the transaction is already finished while the file
    // is being written.
    nbLignes = TxExportListe::EcrireTableau(chemin, format, colonnes, lignes, jeu.Libelle);
    return chemin;
}

} // namespace zov
