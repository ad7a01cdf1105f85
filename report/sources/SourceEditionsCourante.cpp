/*
 * Holds the current list that a screen hands over, serves it to a report as rows, field
 * descriptions or bare SQL, and builds the company root named DefSte. DefinirListeCourante fills
 * FListeCourante, which the other current-list methods read, so it has to run first; while its Sql
 * is blank, ListeCourante gives null. Reading goes from the stored text through a new query, whose
 * "?" are counted against the values, to a result wrapped in a list that also receives this
 * source. The root does not use that state: it comes from the company row, the company record and
 * image files.
 */
#include "report/sources/SourceEditionsCourante.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/Societe.h"
#include "platform/rtl/Fichiers.h"
#include "report/sources/RacineFigee.h"
#include "report/sources/SourceEditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zov::report {

// Both checks come before the assignment, so a refusal leaves the previous list in place. The bare
// condition has to appear character for character in the SELECT, because CriteresSelection serves
// it alone and the two must select the same rows.
void TxSourceEditions::DefinirListeCourante(const TxListeCouranteSql& liste)
{
    const bool filtre = !Rogner(liste.Criteres).isEmpty();
    if (filtre && !liste.Sql.contains(liste.Criteres))
        throw ExReport(Traduire(QStringLiteral("Liste courante : la condition seule ne figure pas dans le Select.")));
    // A SELECT such as "SELECT * FROM (...) X WHERE VILLE = ?" is already filtered. With an empty
    // Criteres there would be no condition to serve alone, so it is refused.
    if (!filtre && liste.Sql.contains(QLatin1String(") X WHERE ")))
        throw ExReport(Traduire(QStringLiteral("Liste courante : le Select est filtré, mais la condition seule manque.")));
    FListeCourante = liste;
}

QString TxSourceEditions::TableListeCourante()
{
    if (Rogner(FListeCourante.Sql).isEmpty())
        return {};
    const QString t = Rogner(FListeCourante.Table);
    // A list with no relation of its own goes by LISTE_COURANTE, the name under which Champs
    // describes its columns.
    return t.isEmpty() ? QStringLiteral("LISTE_COURANTE") : t;
}

namespace {

TxSelectionListe Selection(const TxListeCouranteSql& l)
{
    TxSelectionListe s;
    s.Sql = l.Sql;
    s.Criteres = l.Criteres;
    s.OrdreSql = l.OrdreSql;
    s.Valeurs = l.Valeurs;
    return s;
}

// A read of the source that failed: what it read, then why; the failure
// stays its cause (a lost server is one, never a refusal of the template).
[[noreturn]] void LeverLecture(const QString& quoi, const std::exception& e)
{
    throw ExReport(PhraseAvecCause(TxPhrase::DuProgramme(quoi), e), 0);
}

} // namespace

QString TxSourceEditions::RequeteSelection()
{
    if (Rogner(FListeCourante.Sql).isEmpty())
        return {};
    return Selection(FListeCourante).Requete();
}

QString TxSourceEditions::CriteresSelection()
{
    // With no list the condition is neutral, so it can still follow a WHERE and keep all the rows.
    if (Rogner(FListeCourante.Sql).isEmpty())
        return QStringLiteral("1 = 1");
    return Selection(FListeCourante).Condition();
}

// Opens the stored SELECT in the order asked for. Null means that no list was given, which is not
// the same as a list without rows. A blank index keeps the screen's own sort; otherwise the sort
// built from the index replaces it.
PxListe TxSourceEditions::ListeCourante(const QString& index)
{
    if (Rogner(FListeCourante.Sql).isEmpty())
        return nullptr;
    QString ordre;
    QStringList segments;
    if (!Rogner(index).isEmpty()) {
        // When the list comes from a real relation, index is resolved against it by SegmentsIndex.
        // Without one, index is read as the field names themselves.
        const QString relation = NomReel(FListeCourante.Table);
        if (!relation.isEmpty()) {
            segments = SegmentsIndex(relation, index);
        } else {
            static const QRegularExpression separateurs(QStringLiteral("[,;+]"));
            for (const QString& morceau : index.split(separateurs)) {
                const QString nom = SansGuillemets(morceau);
                // These names go into the ORDER BY text, where a parameter cannot stand for a
                // column, so only identifiers are let in. "nom;ville" gives the segments NOM and
                // VILLE.
                if (!EstIdentifiant(nom))
                    throw ExReport(Format(
                        Traduire(QStringLiteral("Liste courante classée par %s : ce n'est pas un nom de champ")), {index}));
                segments << QLocale().toUpper(nom);
            }
        }
        ordre = ClauseOrdre(segments);
    } else {
        ordre = FListeCourante.OrdreSql;
        // The list needs its sort columns as names too, so they are taken back out of the screen's
        // ORDER BY.
        segments = ColonnesDeTri(ordre);
    }
    return OuvrirListeVariants(FListeCourante.Sql + ordre, FListeCourante.Valeurs, FListeCourante.Table, segments);
}

// Runs a SELECT with positional values and wraps its rows as a list. The source has to belong to a
// shared_ptr already, otherwise shared_from_this fails.
PxListe TxSourceEditions::OuvrirListeVariants(const QString& sql, const QVariantList& valeurs, const QString& table,
                                              const QStringList& segments)
{
    std::shared_ptr<TxResultatFD> r;
    try {
        auto q = NouvelleRequete(sql);
        // The statement itself tells how many "?" it holds. Two "?" for one value stop here with
        // both counts, before the loop could read past the end of valeurs.
        const int nb = q->Instruction().NbParametres();
        if (nb != valeurs.size())
            throw ExReport(Format(TraduirePluriel(QStringLiteral("Liste courante : %d « ? » pour %d valeur"),
                                                  QStringLiteral("Liste courante : %d « ? » pour %d valeurs"), int(valeurs.size())),
                                  {nb, int(valeurs.size())}));
        for (int k = 0; k < nb; ++k)
            q->Lier(k, valeurs[k]);
        r = LireResultat(*q);
        r->Parametres = valeurs;
    } catch (const ExReport&) {
        // The count message passes unchanged; the other failures are wrapped below with what was
        // being read.
        throw;
    } catch (const std::exception& e) {
        LeverLecture(Traduire(QStringLiteral("Liste courante")), e);
    }
    return std::make_shared<TxListeFD>(shared_from_this(), r, table, segments);
}

QVector<TxChampDecrit> TxSourceEditions::ChampsListeCourante()
{
    QVector<TxChampDecrit> champs;
    try {
        // FIRST 0 brings the column descriptions without any row. The line break before the
        // parenthesis keeps it out of a "--" comment that might end the SELECT. The "?" inside
        // still count, so the values are bound as for a real read.
        auto q = NouvelleRequete(QStringLiteral("SELECT FIRST 0 * FROM (") + FListeCourante.Sql + QStringLiteral("\n) LC"));
        const int nb = q->Instruction().NbParametres();
        if (nb != FListeCourante.Valeurs.size())
            throw ExReport(Format(TraduirePluriel(QStringLiteral("Liste courante : %d « ? » pour %d valeur"),
                                                  QStringLiteral("Liste courante : %d « ? » pour %d valeurs"),
                                                  int(FListeCourante.Valeurs.size())),
                                  {nb, int(FListeCourante.Valeurs.size())}));
        for (int k = 0; k < nb; ++k)
            q->Lier(k, FListeCourante.Valeurs[k]);
        const auto r = LireResultat(*q);
        for (const auto& c : r->Colonnes)
            champs.push_back({c.Nom, NomEnClair(QStringLiteral("LISTE_COURANTE"), c.Nom), SorteDeChamp(c)});
    } catch (const ExReport&) {
        throw;
    } catch (const std::exception& e) {
        LeverLecture(Traduire(QStringLiteral("Liste courante")), e);
    }
    return champs;
}

// Builds DefSte from sequences matched by position: 21 columns, 3 legal mentions, 2 electronic
// address values and 3 images make 29 values for the 29 names below. A field added to one sequence
// has to take the same place in the others and in Champs.
PxListe TxSourceEditions::ConstruireRacineSociete()
{
    static const char* const colonnes[] = {"CODE",     "RAISON_SOCIALE", "ADRESSE1",     "ADRESSE2",        "CODE_POSTAL",
                                           "VILLE",    "PAYS",           "TELEPHONE",    "EMAIL",           "SIRET",
                                           "TVA_INTRACOM", "DEVISE",     "FORME_JURIDIQUE", "CAPITAL",       "REGISTRE",
                                           "REGISTRE_VILLE", "CODE_APE", "IBAN",         "BIC",             "EXERCICE_DEBUT",
                                           "EXERCICE_FIN"};
    QStringList select;
    for (const char* c : colonnes) {
        const QString n = QString::fromLatin1(c);
        // The country's name replaces its code. The LEFT JOIN keeps a company whose code is not in
        // PAYS, and COALESCE then leaves that code as it is.
        select << (n == QLatin1String("PAYS") ? QStringLiteral("COALESCE(P.NOM, S.PAYS) AS PAYS") : QStringLiteral("S.") + n);
    }
    TxValeurs valeurs;
    try {
        auto q = NouvelleRequete(QStringLiteral("SELECT FIRST 1 ") + select.join(QStringLiteral(", ")) +
                                 QStringLiteral(" FROM SOCIETES S LEFT JOIN PAYS P ON P.CODE = S.PAYS ORDER BY S.ID_SOCIETE"));
        const auto r = LireResultat(*q);
        for (int k = 0; k < r->Colonnes.size(); ++k) {
            // Without a company row the columns still give empty values, so that the values added
            // after them keep their positions.
            if (r->NbLignes == 0 || !r->Cellule(0, k).isValid())
                valeurs << TxValeur::Vide();
            else
                valeurs << ValeurDeChamp(r->Colonnes[k], r->Cellule(0, k));
        }
    } catch (const std::exception& e) {
        LeverLecture(Traduire(QStringLiteral("Société")), e);
    }
    TxRenseignements societe;
    try {
        societe = TxSocieteDal::LireAvec(*FConnexion);
    } catch (const std::exception& e) {
        LeverLecture(Traduire(QStringLiteral("Société")), e);
    }
    if (!societe.Existant())
        societe = TxRenseignements();
    valeurs << TxValeur::DeTexte(societe.Existant() ? societe.Siren() : QString())
            << TxValeur::DeTexte(societe.Existant() ? societe.MentionFormeCapital() : QString())
            << TxValeur::DeTexte(societe.Existant() ? societe.MentionRegistre() : QString());
    // The schema only goes with an address: when the address is blank both values are empty,
    // whatever the schema holds.
    if (societe.Existant() && !Rogner(societe.AdresseFe).isEmpty())
        valeurs << TxValeur::DeTexte(Rogner(societe.AdresseFe)) << TxValeur::DeTexte(Rogner(societe.AdresseFeSchema));
    else
        valeurs << TxValeur::Vide() << TxValeur::Vide();
    const char* const images[] = {"logo", "bandeau", "partenaires"};
    QStringList fichiers;
    for (const char* image : images) {
        QString trouve;
        // The first extension found wins: with logo.png and logo.jpg both present, logo.png is
        // taken. A blank folder is skipped, because QDir would read it as the working directory.
        if (!Rogner(FDossierRessources).isEmpty())
            for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"}) {
                const QString f = QDir(FDossierRessources).filePath(QString::fromLatin1(image) + QString::fromLatin1(ext));
                if (QFileInfo(f).isFile()) {
                    trouve = f;
                    break;
                }
            }
        fichiers << trouve;
        // The field's value is the bare file name; the full path stays in fichiers for reading the
        // bytes once the root exists.
        valeurs << (trouve.isEmpty() ? TxValeur::Vide() : TxValeur::DeTexte(QFileInfo(trouve).fileName()));
    }
    const QStringList noms = {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Adr"), QStringLiteral("Adr1"),
                              QStringLiteral("CodePostal"), QStringLiteral("Ville"), QStringLiteral("Pays"),
                              QStringLiteral("Telephone"), QStringLiteral("E-Mail"), QStringLiteral("Siret"),
                              QStringLiteral("NIntracommunautaire"), QStringLiteral("DevisePivot"),
                              QStringLiteral("FormeJuridique"), QStringLiteral("Capital"), QStringLiteral("Registre"),
                              QStringLiteral("RegistreVille"), QStringLiteral("CodeAPE"), QStringLiteral("IBAN"),
                              QStringLiteral("BIC"), QStringLiteral("DebutExercice"), QStringLiteral("FinExercice"),
                              QStringLiteral("Siren"), QStringLiteral("MentionFormeCapital"),
                              QStringLiteral("MentionRegistre"), QStringLiteral("AdresseFE"),
                              QStringLiteral("AdresseFESchema"), QStringLiteral("Logo"), QStringLiteral("Bandeau"),
                              QStringLiteral("Partenaires")};
    QVector<TxSorteChamp> sortes;
    // The kinds are paired with noms by position, so Champs has to list the DefSte fields in this
    // same order.
    for (const auto& c : Champs(QStringLiteral("DefSte")))
        sortes << c.Sorte;
    auto racine = std::make_shared<TxRacineFigee>(QStringLiteral("DefSte"), noms, valeurs, sortes);
    const QStringList champsImages = {QStringLiteral("Logo"), QStringLiteral("Bandeau"), QStringLiteral("Partenaires")};
    for (int k = 0; k < 3; ++k) {
        if (fichiers[k].isEmpty())
            continue;
        // The size read is capped. An image that could not be read keeps its file name as value
        // but gets no bytes, and the root is returned all the same.
        const TxLectureBornee lu = LireFichierBorne(fichiers[k], PlafondFichierEdition);
        if (lu.Lu())
            racine->PoserOctets(champsImages[k], lu.Octets);
    }
    return racine;
}

} // namespace zov::report
