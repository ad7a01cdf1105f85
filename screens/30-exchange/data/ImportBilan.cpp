/*
 * Runs a whole file through the writer of its kind, line by line, and words the outcome. Importer
 * checks the mapping once, then hands the grid to Parcourir, which gives each line its own
 * savepoint so that a refusal does not stop the run. For an analysis the same run sits in a
 * transaction that ends in a deliberate throw, so the database stays as it was. The report lives
 * outside that transaction, keeps its counts, and turns them into sentences in the analysis or the
 * import wording.
 */
#include "screens/30-exchange/data/ImportBilan.h"

#include "screens/30-exchange/data/ImportArticles.h"
#include "screens/30-exchange/data/ImportTiers.h"
#include "screens/30-exchange/data/ImportVehicules.h"

#include "core/Connexion.h"
#include "core/ConnexionPreparations.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/ListesChoix.h"

namespace zov {

namespace {

// Thrown out of the analysis so that everything it wrote is undone.
struct TxFinAnalyse {};

bool ImporterLigne(TxQuoiImport quoi, const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                   TxBilanImport& bilan)
{
    switch (quoi) {
    case qiClients: return TxImport::ImporterClient(tableau, ligne, corr, bilan);
    case qiFournisseurs: return TxImport::ImporterFournisseur(tableau, ligne, corr, bilan);
    case qiVehicules: return TxImportRivura::ImporterVehicule(tableau, ligne, corr, bilan);
    default: return TxImport::ImporterArticle(quoi, tableau, ligne, corr, bilan);
    }
}

} // namespace

void TxBilanImport::Signaler(const QString& texte)
{
    // Texts beyond the first 40 are only counted, so a file with 45 refusals gives 40 lines and an
    // omitted count of 5.
    if (Details.size() < MaxTextes)
        Details << texte;
    else
        ++NbDetailsOmis;
}

void TxBilanImport::NoterChangementClient(const QString& texte)
{
    // The total goes up even when the list is full; TexteDetails derives the number left out from
    // the difference, with no counter of its own.
    ++NbClientsChanges;
    if (ClientsChanges.size() < MaxTextes)
        ClientsChanges << texte;
}

QString TxBilanImport::Resume() const
{
    QStringList pieces;
    const auto nombre = [](int32_t n, const char* singulier, const char* pluriel) {
        return Denombrer(n, QString::fromUtf8(singulier), QString::fromUtf8(pluriel));
    };
    QString lignes = nombre(NbLues, "%d ligne lue : ", "%d lignes lues : ");
    if (PreImport)
        lignes += Format(Traduire(QStringLiteral("%d à créer, %d à mettre à jour, ")), {NbCreees, NbMisesAJour});
    else
        lignes += nombre(NbCreees, "%d créée, ", "%d créées, ") + nombre(NbMisesAJour, "%d mise à jour, ", "%d mises à jour, ");
    pieces << lignes + nombre(NbIgnorees, "%d ignorée (déjà là), ", "%d ignorées (déjà là), ")
                  + nombre(NbRejetees, "%d rejetée.", "%d rejetées.");
    const struct {
        int32_t Nombre;
        const char* Analyse;
        const char* AnalysePluriel;
        const char* Import;
        const char* ImportPluriel;
    } suites[] = {
        {NbFamillesCreees, "%d famille d'articles à créer.", "%d familles d'articles à créer.", "%d famille d'articles créée.",
         "%d familles d'articles créées."},
        {NbMarquesCreees, "%d marque à créer.", "%d marques à créer.", "%d marque créée.", "%d marques créées."},
        {NbModelesCreees, "%d modèle à créer.", "%d modèles à créer.", "%d modèle créé.", "%d modèles créés."},
        {NbAteliersCrees, "%d atelier à créer.", "%d ateliers à créer.", "%d atelier créé.", "%d ateliers créés."},
    };
    for (const auto& s : suites)
        if (s.Nombre > 0)
            pieces << (PreImport ? nombre(s.Nombre, s.Analyse, s.AnalysePluriel) : nombre(s.Nombre, s.Import, s.ImportPluriel));
    return pieces.join(u' ');
}

QString TxBilanImport::TexteClientsChanges() const
{
    if (NbClientsChanges <= 0)
        return {};
    const QString phrase = PreImport ? TraduirePluriel(QStringLiteral("%d véhicule va changer de client"),
                                                       QStringLiteral("%d véhicules vont changer de client"), NbClientsChanges)
                                     : TraduirePluriel(QStringLiteral("%d véhicule a changé de client"),
                                                       QStringLiteral("%d véhicules ont changé de client"), NbClientsChanges);
    return Format(phrase, {NbClientsChanges}) + QStringLiteral(" : ")
        + Traduire(QStringLiteral("l'ancien titulaire est gardé dans l'historique du véhicule."));
}

QString TxBilanImport::TexteDetails() const
{
    QStringList pieces;
    for (const QString& t : ClientsChanges)
        if (!t.isEmpty())
            pieces << t;
    // With 43 changes noted, 40 are in the list and the closing line speaks of 3 more.
    if (ClientsChanges.size() < NbClientsChanges)
        pieces << Denombrer(NbClientsChanges - int32_t(ClientsChanges.size()),
                            QStringLiteral("… et %d autre véhicule qui change de client."),
                            QStringLiteral("… et %d autres véhicules qui changent de client."));
    for (const QString& t : Details)
        if (!t.isEmpty())
            pieces << t;
    if (NbDetailsOmis > 0)
        pieces << Denombrer(NbDetailsOmis, QStringLiteral("… et %d autre ligne signalée."),
                            QStringLiteral("… et %d autres lignes signalées."));
    return pieces.join(QStringLiteral("\r\n"));
}

QString TxBilanImport::TexteFichier() const
{
    // The count of unseparated lines is told only together with a warning; without one the text is
    // empty.
    if (AvertissementFichier.isEmpty())
        return {};
    return AvertissementFichier + u' '
        + Format(TraduirePluriel(QStringLiteral("%d ligne du fichier n'a pas pu être séparée en cellules."),
                                 QStringLiteral("%d lignes du fichier n'ont pas pu être séparées en cellules."),
                                 NbLignesNonSeparees),
                 {NbLignesNonSeparees});
}

QString TxBilanImport::Texte() const
{
    QString t = Resume();
    if (!AvertissementFichier.isEmpty())
        t += QStringLiteral("\r\n") + TexteFichier();
    if (NbClientsChanges > 0)
        t += QStringLiteral("\r\n") + TexteClientsChanges();
    const QString d = TexteDetails();
    if (!d.isEmpty())
        t += QStringLiteral("\r\n") + d;
    return t;
}

namespace TxImport {

TxBilanImport Importer(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr,
                       bool preImport)
{
    const TxChampsImport champs = Champs(quoi);
    // The arrays of the mapping are read by position in the catalogue, so a different length would
    // pair fields with the wrong columns.
    if (corr.Colonnes.size() != champs.size())
        throw EZov(Traduire(QStringLiteral("La correspondance des colonnes ne correspond pas à ce jeu.")));
    // Checked once up front, so that a gap in the mapping stops the import with one message
    // instead of a refusal per line.
    for (const TxChampImport& c : champs)
        if (c.Obligatoire && !corr.Renseigne(champs, c.Cle))
            throw EZov(Format(Traduire(QStringLiteral("Dites quelle colonne du fichier porte « %s ».")), {c.Libelle}));

    TxBilanImport bilan;
    bilan.PreImport = preImport;
    bilan.AvertissementFichier = tableau.Avertissement();
    bilan.NbLignesNonSeparees = tableau.NbLignesNonSeparees;
    // The real import opens no transaction around the run here: lines already accepted do not
    // depend on what happens to later ones.
    if (!preImport) {
        Parcourir(quoi, tableau, corr, bilan);
        return bilan;
    }
    TxConnexion& c = Connexion();
    try {
        // Lines are savepoints of this one transaction; the whole of it is
        // undone, and a caller's own transaction loses only what it wrote.
        c.DansTransaction([&] {
            c.DansPointDeReprise([&] {
                Parcourir(quoi, tableau, corr, bilan);
                // Leaving by an exception is what makes both levels roll back. bilan is declared
                // outside them, so it keeps what was counted.
                throw TxFinAnalyse();
            });
        });
    } catch (const TxFinAnalyse&) {
        // What the references hold may come from rows the rollback has just removed, so they are
        // emptied here and on a real failure too.
        TxReferences::Vider();
    } catch (...) {
        TxReferences::Vider();
        throw;
    }
    return bilan;
}

void Parcourir(TxQuoiImport quoi, const TxTableauFichier& tableau, const TxCorrespondanceImport& corr,
               TxBilanImport& bilan)
{
    TxConnexion& c = Connexion();
    // Every line runs the same statements: each is prepared once for the run.
    const TxPreparationsGardees preparations(c);
    const QString modele = Traduire(QStringLiteral("Ligne %d : %s"));
    for (int ligne = corr.PremiereLigneEnTete ? 1 : 0; ligne < tableau.NbLignes(); ++ligne) {
        // Blank lines are passed over before the count, but still use up a line number in the
        // messages.
        if (tableau.LigneVide(ligne))
            continue;
        ++bilan.NbLues;
        // The writer counts into a copy, adopted only once the line has gone through. Whatever it
        // counted before failing is thus dropped along with its writes, while NbLues, raised
        // before the copy, still includes the refused line.
        TxBilanImport copie = bilan;
        try {
            c.DansPointDeReprise([&] { ImporterLigne(quoi, tableau, ligne, corr, copie); });
            bilan = std::move(copie);
        } catch (const std::exception& e) {
            ++bilan.NbRejetees;
            bilan.Signaler(Format(modele, {ligne + 1, TxConnexion::TraduireErreurOuMessage(e)}));
        }
    }
}

} // namespace TxImport

} // namespace zov
