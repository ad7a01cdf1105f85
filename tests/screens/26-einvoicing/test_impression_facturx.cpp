// The Factur-X print hook on a real template and the real assembler: a
// PDF/A-3 that qpdf accepts, carrying "factur-x.xml" byte for byte, with the
// document's identity; a print that fails stores nothing.
#include "core/Connexion.h"
#include "core/Versions.h"
#include "data/documents/ChargementPiece.h"
#include "einvoice/CII.h"
#include "einvoice/FacturXPdf.h"
#include "einvoice/FluxFacture.h"
#include "platform/fb/Preparations.h"
#include "report/output/AssemblageFacturX.h"
#include "report/preview/Passerelle.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/Factures.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The program's exit code; its output in sortie.
int Outil(const QString& programme, const QStringList& arguments, QString& sortie)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(60000))
        return -1;
    sortie = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

class ImpressionFacturX : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        FReglages = std::make_unique<TxReglagesEssai>();
        TxReglagesEssai::Copier(FixtureEdition("facture-impression.modele"), FReglages->Modeles() + U("/FACTURE/1 Facture.modele"));
        InstallerAssembleurFacturX();
        FabriqueFacturX() = ImprimerFacturX;
    }
    void TearDown() override
    {
        FabriqueFacturX() = nullptr;
        report::DefinirAssembleurFacturX(nullptr);
        FReglages.reset();
        DossierFe::TearDown();
    }
    std::unique_ptr<TxReglagesEssai> FReglages;
    QTemporaryDir FDossier;
};

TEST_F(ImpressionFacturX, LePdfPorteLeCiiEtLIdentiteDuDocument)
{
    for (const char* outil : {"qpdf", "pdfdetach", "pdfinfo"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(outil)).isEmpty()) << outil;
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    p.Lignes = {Ligne(FPneu, 2, "50.00", "T20", "Pce")};
    const qint64 id = Valider(p);
    const TxPreparationFacture prep = TxFluxFactures::Preparer(id);
    const QByteArray cii = EcrireCII(prep.Facture);
    const QByteArray pdf = ImprimerFacturX(id, cii, prep.Facture.Profil);
    const QString chemin = FDossier.filePath(QStringLiteral("f.pdf"));
    EcrireFichierEntier(chemin, pdf);

    QString sortie;
    EXPECT_EQ(Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin}, sortie), 0) << sortie.toStdString();
    ASSERT_EQ(Outil(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), chemin}, sortie), 0);
    EXPECT_TRUE(sortie.contains(U("factur-x.xml"))) << sortie.toStdString();
    const QString xml = FDossier.filePath(QStringLiteral("joint.xml"));
    ASSERT_EQ(Outil(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), xml, chemin},
                    sortie),
              0)
        << sortie.toStdString();
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cii);
    ASSERT_EQ(Outil(QStringLiteral("pdfinfo"), {chemin}, sortie), 0);
    const QString numero = TxPiecesVente::Charger(id).Numero.trimmed();
    EXPECT_TRUE(sortie.contains(QRegularExpression(U("Title: +Facture ") + QRegularExpression::escape(numero) + U("\n"))))
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QRegularExpression(U("Author: +Garage Martin\n")))) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QRegularExpression(U("Subject: +Factur-X\n")))) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QRegularExpression(U("Creator: +Zov Rorade ") + QRegularExpression::escape(QLatin1String(VersionProgramme)))))
        << sortie.toStdString();

    // Issued as Factur-X: the stored file is that PDF's kind.
    const int32_t flux = TxFluxFactures::Emettre(id, TxFormatFacture::ffFacturX, QStringLiteral("MANUEL"));
    EXPECT_TRUE(TxFluxFactures::Fichier(flux).startsWith("%PDF"));
}

// A Factur-X emission prints its invoice twice (the trial, then the stored
// file). What each document reads by a fixed text (its lines, VAT codes,
// mentions, workshops, the company, the template's fingerprint, the chain,
// the validation date, the lock) stays prepared on the connection: the next
// emission prepares none of it again.
TEST_F(ImpressionFacturX, UneEmissionDePlusNePrepareAucuneLectureDuDocument)
{
    QVector<qint64> ids;
    for (const char* prix : {"50.00", "60.00"}) {
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        p.Lignes = {Ligne(FPneu, 2, prix, "T20", "Pce")};
        ids << Valider(p);
    }
    ASSERT_FALSE(TxPiecesVente::Charger(ids[1]).EstValidee());
    ASSERT_GT(TxFluxFactures::Emettre(ids[0], TxFormatFacture::ffFacturX, QStringLiteral("MANUEL")), 0);
    QStringList preparees;
    int32_t flux = 0;
    {
        struct TxNote {
            explicit TxNote(QStringList& l) { fb::SurPreparation = [&l](const QString& sql) { l << sql; }; }
            ~TxNote() { fb::SurPreparation = nullptr; }
        } note(preparees);
        flux = TxFluxFactures::Emettre(ids[1], TxFormatFacture::ffFacturX, QStringLiteral("MANUEL"));
    }
    ASSERT_GT(flux, 0);
    EXPECT_TRUE(TxPiecesVente::Charger(ids[1]).EstValidee());
    EXPECT_TRUE(TxFluxFactures::Fichier(flux).startsWith("%PDF"));
    for (const char* lecture : {"PIECES_VENTE_LIGNES", "FROM TVA", "FROM MENTIONS", "ARTICLES_RIVURA", "FROM SOCIETES",
                                "EDITIONS_EMPREINTES", "FE_CHAINE", "MODES_REGLEMENT", "SELECT VALIDEE_LE", "WITH LOCK"})
        for (const QString& sql : std::as_const(preparees))
            EXPECT_FALSE(sql.contains(QLatin1String(lecture))) << lecture << " : " << sql.toStdString();
}

TEST_F(ImpressionFacturX, UneImpressionManqueeNEnregistreRien)
{
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    p.Lignes = {Ligne(FPneu, 1, "80.00", "T20", "Pce")};
    const qint64 id = Valider(p);
    QDir(FReglages->Modeles() + U("/FACTURE")).removeRecursively();
    EXPECT_ANY_THROW(TxFluxFactures::Emettre(id, TxFormatFacture::ffFacturX, QStringLiteral("MANUEL")));
    EXPECT_TRUE(TxFluxFactures::DuDocument(id).isEmpty());
}

// The file the window issues for a complete invoice of the dossier (goods
// and services, two rates, a discount, payment terms) passes the EN 16931
// business rules, run by Saxon-HE.
TEST_F(ImpressionFacturX, LeCiiEmisPasseLesReglesEn16931)
{
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    p.Lignes = {Ligne(FPneu, 4, "89.50", "T20", "Pce", 5), Ligne(FMainOeuvre, 1.5, "55.00", "T20", "H"),
                Ligne(FDiagnostic, 1, "40.00", "T10", "U")};
    const qint64 id = Valider(p);
    const int32_t flux = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    QTemporaryDir dossier;
    EcrireFichierEntier(dossier.filePath(QStringLiteral("facture.xml")), TxFluxFactures::Fichier(flux));
    ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), dossier.path(), 1);
}

} // namespace
