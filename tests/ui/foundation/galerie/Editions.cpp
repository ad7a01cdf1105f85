/*
 * Makes two invoice pictures, each by running a report to a PDF in a temporary folder and having
 * pdftoppm draw the first page. One invoice comes from a source in memory and a fixture template;
 * the other is validated in a scratch copy of the model database. That second run takes over the
 * program's connection, session and program folder, so it needs the connection closed beforehand
 * and puts all three back. The two runs are caught apart, so one that fails does not stop the
 * other, and a path is returned only once its picture is drawn.
 */
#include "tests/ui/foundation/galerie/Editions.h"

#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Impression.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/ui/foundation/support/PlancheEcran.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace zov::test {

namespace {

// Shared by the list of expected files and the code that writes them, so the two cannot drift
// apart. Dessiner relies on the four characters of ".png" at the end.
const QString Facture = QStringLiteral("edition-facture-complete-1.png");
const QString FactureRemises = QStringLiteral("edition-facture-remises-1.png");

// The first page of a PDF drawn at 100 dpi; false (and said) when it fails.
bool Dessiner(const QString& pdf, const QString& cible)
{
    // With -singlefile pdftoppm adds ".png" itself and no page number, so the target goes without
    // its last four characters: "edition-facture-remises-1.png" is passed as
    // "edition-facture-remises-1".
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, cible.chopped(4)});
    // waitForFinished is also false when pdftoppm could not be started, so a machine without it
    // ends here too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm : %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The price comes as text with a decimal point, "48.90", and the VAT rate is looked up from the
// code, so a line cannot carry a rate that disagrees with its code.
TxLigneVente LigneTapee(int32_t ordre, const char* reference, const char* libelle, double quantite, const char* prix,
                        const char* codeTva, double remise)
{
    TxLigneVente l;
    l.Ordre = ordre;
    l.TypeLigne = QStringLiteral("ARTICLE");
    l.Reference = QString::fromUtf8(reference);
    l.Libelle = QString::fromUtf8(libelle);
    l.Quantite = quantite;
    l.PrixUnitaireHt = Monnaie::DepuisDouble(QString::fromLatin1(prix).toDouble());
    l.Remise = remise;
    l.CodeTva = QString::fromLatin1(codeTva);
    l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
    return l;
}

// The shipped invoice template, printed by the program's own path on a copy
// of the model: line discounts at three VAT rates, a footer discount and
// carriage between the lines and the net total.
void EcrireFactureRemises(const QString& cible)
{
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    // Holds the base, the templates and the PDF, and is removed when the function ends; the base
    // must be closed by then, which fermer sees to.
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("FACTURE_REMISES.FDB"));
    // An open connection is refused before anything is copied, since this run opens and closes the
    // program's own connection.
    if (Connexion().EstOuverte() || !QFile::copy(modele, base))
        throw std::runtime_error("base modèle introuvable");
    // QFile::copy keeps the permissions of the source, so the copy of a read-only model would be
    // read-only as well.
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
    // The shipped templates beside the program, a templates folder of the run.
    const QString livres = RacineSourcesGalerie() + QStringLiteral("/editions");
    QDirIterator it(livres, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Keeps the path below the shipped folder: "editions/a/b.modele" lands in
        // "programme/editions/a/b.modele". Its folder is made first, because QFile::copy creates
        // none.
        const QString copie = tmp.filePath(QStringLiteral("programme/editions") + f.mid(livres.size()));
        QDir().mkpath(QFileInfo(copie).path());
        QFile::copy(f, copie);
    }
    TxConnexion::DefinirDossierProgramme(tmp.filePath(QStringLiteral("programme")));
    report::OublierInstallations();
    TxParamsConnexion params;
    params.Chemin = base;
    Connexion().Ouvrir(params);
    LectureFondActive = false;
    TxReferences::Vider();
    // Undoes the set-up above, the session before the connection it was opened on. It runs once:
    // before the drawing on success, or from the catch while the connection is still open.
    const auto fermer = [] {
        Session().Fermer();
        TxPiecesVente::DefinirAppuisTotaux({});
        Connexion().Fermer();
        TxReferences::Vider();
        report::OublierInstallations();
        TxConnexion::DefinirDossierProgramme({});
    };
    try {
        ConnecterPatron();
        TxPiecesVente::InstallerAppuisTotaux();
        TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), tmp.filePath(QStringLiteral("modeles")));
        // Read first and then changed, so the fields not set here keep the model's values when the
        // record is saved.
        TxRenseignements s = TxSocieteDal::Lire();
        s.Code = QStringLiteral("GA");
        s.RaisonSociale = QStringLiteral("Garage de l'Atelier");
        s.Adresse1 = QStringLiteral("12 rue des Forges");
        s.CodePostal = QStringLiteral("44000");
        s.Ville = QStringLiteral("Nantes");
        s.Telephone = QStringLiteral("02 40 00 00 00");
        s.Siret = QStringLiteral("732 829 320 00074");
        s.TvaIntracom = QStringLiteral("FR44732829320");
        s.FormeJuridique = QStringLiteral("SARL");
        s.Capital = Monnaie(10000);
        s.RegistreVille = QStringLiteral("Nantes");
        TxSocieteDal::Enregistrer(s);
        qint64 client = 0;
        // One transaction for the customer, the footer discount of 3 and an address that serves
        // for both billing and delivery; the two later rows need the id returned by the first.
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT) VALUES ('DURAND', 'CLIENT', 'ENTREPRISE') RETURNING ID_TIERS"));
            q->Executer();
            client = q->Champ(0).Entier64();
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, REMISE_PIED) VALUES (?, 3)"), {client});
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, "
                                                "FACTURATION_PRINCIPALE, LIVRAISON_PRINCIPALE) VALUES (?, 'Transports Durand', "
                                                "'3 place du Marché', '44000', 'Nantes', 'FR', TRUE, TRUE)"),
                                 {client});
        });
        TxPieceVente p = TxPiecesVente::NouvellePourClient(int32_t(client), QStringLiteral("FACCLI"));
        p.Objet = QStringLiteral("Freinage et entretien");
        p.Lignes = {LigneTapee(1, "PLAQ-AV", "Jeu de plaquettes avant", 2, "48.90", "N20", 10),
                    LigneTapee(2, "MO-MECA", "Main-d'œuvre mécanique", 1.5, "62.00", "N20", 0),
                    LigneTapee(3, "DIAG", "Diagnostic électronique", 1, "35.00", "I10", 0),
                    LigneTapee(4, "BALAI", "Balai d'essuie-glace", 3, "19.99", "R55", 5)};
        p.PortHt = Monnaie(12);
        p.PortCodeTva = QStringLiteral("N20");
        // Comes after the lines and the carriage are in place, and before the document is
        // validated with its totals.
        p.CalculerTotaux();
        const qint64 id = TxPiecesVente::EnregistrerValide(p);
        const QString pdf = tmp.filePath(QStringLiteral("facture-remises.pdf"));
        QFile f(pdf);
        if (!f.open(QIODevice::WriteOnly) || f.write(report::PdfDocument(QStringLiteral("FACTURE"), id, 0)) < 0)
            throw std::runtime_error("PDF non écrit");
        f.close();
        // The PDF is on disk, so the base can close before the drawing. If the drawing then
        // throws, the catch finds the connection closed and does not undo things twice.
        fermer();
        if (!Dessiner(pdf, cible))
            throw std::runtime_error("PDF non dessiné");
    } catch (...) {
        if (Connexion().EstOuverte())
            fermer();
        throw;
    }
}

} // namespace

QStringList EditionsAttendues() { return {Facture, FactureRemises}; }

QStringList EcrireEditions(const QString& dossier)
{
    using namespace report;
    QStringList ecrits;
    QDir().mkpath(dossier);
    try {
        TxSourceMemoire source;
        RemplirFacture(source, 48);
        const TxContexteEdition c = ContexteEdition(
            source.Source(), nullptr, RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"),
            {}, QStringLiteral("FACTURE"));
        QTemporaryDir tmp;
        const QString pdf = tmp.filePath(QStringLiteral("facture.pdf"));
        RendreDocument(c, TxDestination::Pdf(pdf));
        const QString cible = QDir(dossier).filePath(Facture);
        // A failed drawing throws nothing here: the path is left out, and the caller's check then
        // looks for the file.
        if (Dessiner(pdf, cible))
            ecrits << cible;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Édition de la galerie : %s\n", e.what());
    }
    try {
        const QString cible = QDir(dossier).filePath(FactureRemises);
        EcrireFactureRemises(cible);
        ecrits << cible;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Facture remisée de la galerie : %s\n", e.what());
    }
    return ecrits;
}

} // namespace zov::test
