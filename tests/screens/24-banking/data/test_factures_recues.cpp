// Received supplier invoices: files taken in, suppliers recognised, the
// checks before saving, the saves (paper, e-invoice, note only), the
// duplicate refused even when two workstations save at once, deletion.
#include "data/documents/SuppressionPiece.h"
#include "data/reference/Fournisseurs.h"
#include "einvoice/CII.h"
#include "einvoice/FacturX.h"
#include "einvoice/Lecture.h"
#include "einvoice/UBL.h"
#include "platform/rtl/JournalErreurs.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "screens/24-banking/data/FacturesRecuesPointage.h"
#include "tests/einvoice/PdfFactices.h"
#include "tests/screens/24-banking/data/FacturesRecuesDeTest.h"
#include "tests/support/Abimures.h"
#include "tests/support/Enfant.h"
#include "tests/support/Outils.h"

#include <QRegularExpression>

using namespace zov;
using namespace zov::test;
namespace R = zov::TxFacturesRecues;

namespace {

// Builds the fixed head of the refusal, file name included. Callers append the exact reason when
// they know it, or test with startsWith when the rest depends on where the reading stopped.
QString Illisible(const char* nom)
{
    return QStringLiteral("Le fichier %1 est incomplet ou abîmé : ce n'est pas une facture électronique lisible (CII, UBL ou "
                          "Factur-X) : ")
        .arg(QString::fromLatin1(nom));
}
// Credit notes get this sentence without a file name, since the file itself is readable. It is
// compared whole, for CII and for UBL.
const QString Avoir = QStringLiteral("Ce fichier est un avoir : il se saisit en avoir fournisseur, le pointage ne prend que les factures.");

// Gives the suite its own name over the shared fixture, which supplies the supplier, the article
// and helpers such as Papier and Modele. The instantiation at the end of the file refers to this
// name.
class FacturesRecues : public TestFacturesRecues {};

TEST_P(FacturesRecues, FichiersPrisOuRefuses)
{
    // The expected totals come from these two lines: 10 pieces at 25 per 10 make 25.00, and 2 at
    // 1.5 make 3.00, so 28.00 before tax, 5.60 of VAT at 20 % and 33.60 in all. The blanks around
    // the number must be gone after reading.
    TxFacture m = Modele(QStringLiteral(" FA-2026-0312 "), {LigneFe(QStringLiteral("FH-100"), QStringLiteral("Filtre à huile"), 10, 25, 10),
                                                          LigneFe(QStringLiteral("X"), QStringLiteral("Joint"), 2, 1.5)});
    const QByteArray cii = EcrireCII(m);
    const QByteArray ubl = EcrireUBL(m);

    // No bytes at all has a sentence of its own, which does not name the file.
    EXPECT_EQ(Refus([&] { R::DepuisFichier({}, QStringLiteral("vide.xml")); }), u"Le fichier est vide.");
    // This PDF has a catalog and no attached invoice. Its reason is known in advance, so the whole
    // message is compared, up to the advice to ask the supplier again.
    EXPECT_EQ(Refus([&] { R::DepuisFichier(PdfDe({Objet(1, "<< /Type /Catalog >>")}), QStringLiteral("scan.pdf")); }),
              Illisible("scan.pdf") + QStringLiteral("ce PDF ne porte pas de facture XML, ce n'est pas un Factur-X. Demandez de nouveau la "
                                                     "facture à son fournisseur."));
    EXPECT_TRUE(Refus([&] { R::DepuisFichier("<html/>", QStringLiteral("page.html")); }).startsWith(Illisible("page.html")));

    // Cut short or damaged: refused whole, the file named, nothing kept.
    const int64_t avant = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1);
    // Forty bytes in the middle become the control character 0x01, which XML 1.0 does not admit.
    // The length stays the same, so this case differs from a cut file.
    QByteArray abimee = cii;
    abimee.replace(abimee.size() / 2, 40, QByteArray(40, '\x01'));
    // The UBL loses just its last 20 bytes, so nearly everything in it is still readable and it
    // must be refused all the same. The binary sample gives its length, 16, because it holds zero
    // bytes: without it the array would stop at the first of them, after 8 bytes.
    const std::pair<const char*, QByteArray> abimes[] = {
        {"coupee.xml", cii.left(cii.size() / 2)}, {"coupee-ubl.xml", ubl.left(ubl.size() - 20)},
        {"abimee.xml", abimee}, {"binaire.xml", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)}};
    for (const auto& abime : abimes) {
        const char* nom = abime.first;
        SCOPED_TRACE(nom);
        const QString refus = Refus([&] { R::DepuisFichier(abime.second, QString::fromLatin1(nom)); });
        EXPECT_TRUE(refus.startsWith(Illisible(nom))) << refus.toStdString();
    }
    // Reading must not write: the count is the same after the four refusals as before them.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1), avant);

    // Apart from its type code, each of these is the invoice accepted further down, so the refusal
    // can only come from the code.
    for (const char* code : {"381", "261", "262", "296", "308", "396"}) {
        TxFacture a = m;
        a.TypeCode = QString::fromLatin1(code);
        EXPECT_EQ(Refus([&] { R::DepuisFichier(EcrireCII(a), QStringLiteral("a.xml")); }), Avoir) << code;
    }
    TxFacture avoirUbl = m;
    avoirUbl.TypeCode = QStringLiteral("381");
    EXPECT_EQ(Refus([&] { R::DepuisFichier(EcrireUBL(avoirUbl), QStringLiteral("a.xml")); }), Avoir);

    // The PDF here carries a UBL, yet the expected format is FACTURX: the container decides, not
    // the syntax inside. The three names also cover a Windows path, a Unix path and a bare name.
    const std::tuple<QByteArray, const char*, const char*> fichiers[] = {
        {cii, "CII", "C:\\Factures\\mars\\fa.xml"}, {ubl, "UBL", "/home/atelier/fa-ubl.xml"}, {FacturX(ubl), "FACTURX", "fa.pdf"}};
    for (const auto& [octets, format, nom] : fichiers) {
        SCOPED_TRACE(format);
        const TxFactureRecue f = R::DepuisFichier(octets, QString::fromLatin1(nom));
        EXPECT_EQ(f.Format, QString::fromLatin1(format));
        EXPECT_EQ(f.Origine, u"FE");
        EXPECT_TRUE(f.EstFE());
        EXPECT_EQ(f.IdTiers, FFournisseur);
        EXPECT_EQ(f.CodeTiers, u"PIECES69");
        EXPECT_EQ(f.NomTiers, u"Pièces Auto Lyon");
        EXPECT_EQ(f.Reference, u"FA-2026-0312");
        EXPECT_EQ(f.DateDocument, J(2026, 3, 12));
        EXPECT_EQ(f.DateEcheance, J(2026, 4, 30));
        EXPECT_EQ(f.Devise, u"EUR");
        EXPECT_EQ(f.TotalHt, M("28.00"));
        EXPECT_EQ(f.TotalTva, M("5.60"));
        EXPECT_EQ(f.TotalTtc, M("33.60"));
        ASSERT_EQ(f.Tva.size(), 1);
        EXPECT_EQ(f.Tva[0].Base, M("28.00"));
        ASSERT_EQ(f.Lignes.size(), 2);
        EXPECT_EQ(f.Lignes[0].Ordre, 1);
        EXPECT_EQ(f.Lignes[0].Reference, u"FH-100");
        EXPECT_DOUBLE_EQ(f.Lignes[0].PrixNet, 2.5); // 25.00 for a base quantity of 10
        EXPECT_DOUBLE_EQ(f.Lignes[1].PrixNet, 1.5);
        EXPECT_EQ(f.Lignes[1].Ordre, 2);
        EXPECT_EQ(f.Lignes[0].MontantHt, M("25.00"));
        // Only the part after the last slash or backslash is kept, whichever system the path came
        // from: C:\Factures\mars\fa.xml gives fa.xml.
        EXPECT_EQ(f.NomFichier, QString::fromLatin1(nom).section(QRegularExpression(QStringLiteral("[/\\\\]")), -1));
        EXPECT_EQ(f.Fichier, octets);
        EXPECT_TRUE(f.FichierChange && f.AvecFichier);
        // The fingerprint is taken over the bytes as received. For a Factur-X that means the whole
        // PDF, not the XML drawn from it.
        EXPECT_EQ(f.Empreinte, EmpreinteOctets(octets));
        // An empty string is how Verifier says that nothing is wrong.
        EXPECT_EQ(R::Verifier(f), QString());
    }
}

TEST_P(FacturesRecues, FournisseurReconnu)
{
    TxFacture m = Modele(QStringLiteral("F1"), {});
    // A customer of the same SIREN is no supplier.
    const int32_t client = Tiers(QStringLiteral("CLIENT"));
    // The first nine digits of this SIRET are 732829320, the supplier's SIREN, so a search over
    // every third party would find two candidates. The supplier must still be the one returned.
    Ecrire(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = '73282932000011' WHERE ID_TIERS = ?"), {client});
    EXPECT_EQ(R::FournisseurReconnu(m), FFournisseur);

    // By the SIRET of its identifier when the legal one is empty.
    m.Vendeur.IdentifiantLegal = {};
    // Scheme 0009 marks a SIRET. Its first nine digits are the SIREN 732829320, which is enough to
    // find the supplier whatever the five establishment digits are.
    m.Vendeur.Identifiant = {QStringLiteral("73282932000074"), QStringLiteral("0009")};
    EXPECT_EQ(R::FournisseurReconnu(m), FFournisseur);

    // Known by its VAT number only, stored with blanks and in lower case.
    const int32_t tvaSeule = Fournisseur(QStringLiteral("TVA"), QStringLiteral("Autre"), {}, QStringLiteral("fr 12 552100554"));
    // With both identifiers empty, the VAT number is all that is left to match. The stored form
    // and the one in the file differ in blanks and case, and both come down to FR12552100554.
    m.Vendeur.Identifiant = {};
    m.Vendeur.NumeroTva = QStringLiteral(" FR12 5521 00554 ");
    EXPECT_EQ(R::FournisseurReconnu(m), tvaSeule);

    m.Vendeur.NumeroTva = QStringLiteral("DE123456789");
    // Zero stands for no supplier found. It is not an error: the file still reads, with the
    // supplier left blank, and it is the save that refuses.
    EXPECT_EQ(R::FournisseurReconnu(m), 0);
    TxFactureRecue f = R::DepuisFichier(EcrireCII(m), QStringLiteral("inconnu.xml"));
    EXPECT_EQ(f.IdTiers, 0);
    EXPECT_TRUE(f.CodeTiers.isEmpty() && f.NomTiers.isEmpty());
    EXPECT_EQ(Refus([&] { R::Enregistrer(f); }), u"Choisissez le fournisseur.");
    // The refused save must not leave an identifier behind, otherwise the next save of the same
    // object would be taken for a correction of a stored invoice.
    EXPECT_EQ(f.Id, 0);
    // The supplier the user picks, then the save.
    const TxFactureRecue choisi = R::Nouvelle(FFournisseur);
    // Only the supplier's fields are carried over. What was read from the file stays in f, so the
    // user's choice does not need a second reading.
    f.IdTiers = choisi.IdTiers;
    f.CodeTiers = choisi.CodeTiers;
    f.NomTiers = choisi.NomTiers;
    EXPECT_GT(R::Enregistrer(f), 0);
}

// A seller the dossier does not know gives a new supplier record filled
// from the file: the SIRET when the file has one, else the SIREN.
TEST_P(FacturesRecues, LeVendeurDuFichierRemplitLaFicheDuFournisseur)
{
    // The legal identifier and the VAT number are written with blanks, and the VAT number in lower
    // case, to show that the supplier record receives them normalised.
    TxFacture m = Modele(QStringLiteral("F2"), {});
    m.Vendeur.Nom = QStringLiteral("Freins du Sud SARL");
    m.Vendeur.IdentifiantLegal = {QStringLiteral("552 100 554"), QStringLiteral("0002")};
    m.Vendeur.Identifiant = {QStringLiteral("55210055400013"), QStringLiteral("0009")};
    m.Vendeur.NumeroTva = QStringLiteral("fr 12 552100554");
    m.Vendeur.Adresse.Ligne1 = QStringLiteral("12 rue des Forges");
    m.Vendeur.Adresse.Ligne2 = QStringLiteral("ZI Nord");
    m.Vendeur.Adresse.CodePostal = QStringLiteral("13010");
    m.Vendeur.Adresse.Ville = QStringLiteral("Marseille");
    m.Vendeur.Adresse.Pays = QStringLiteral("FR");
    const TxFactureRecue f = R::DepuisFichier(EcrireCII(m), QStringLiteral("f2.xml"));
    EXPECT_EQ(f.IdTiers, 0);
    TxFicheTiers tiers;
    TxExtFournisseur ext;
    // Fills the two records and saves nothing: the identifier is still 0 afterwards, while a code
    // is already proposed. The save is a separate call, further down.
    R::FournisseurDuVendeur(f.Vendeur, tiers, ext);
    EXPECT_EQ(tiers.Id, 0);
    EXPECT_FALSE(tiers.Code.isEmpty());
    // Both a SIREN and a SIRET are in the file. The SIRET is kept, being the longer of the two and
    // holding the SIREN in its first nine digits.
    EXPECT_EQ(tiers.Identifiant, u"55210055400013");
    EXPECT_EQ(tiers.NumeroTva, u"FR12552100554");
    ASSERT_EQ(tiers.Adresses.size(), 1);
    const TxAdresseTiers& a = tiers.Adresses[0];
    EXPECT_TRUE(a.FacturationPrincipale);
    EXPECT_EQ(a.Nom, u"Freins du Sud SARL");
    // The record has one address text, so the two address lines of the file are joined by a line
    // break.
    EXPECT_EQ(a.Adresse, u"12 rue des Forges\nZI Nord");
    EXPECT_EQ(a.CodePostal, u"13010");
    EXPECT_EQ(a.Ville, u"Marseille");
    EXPECT_EQ(a.Pays, u"FR");
    const int32_t id = TxFournisseurs::Enregistrer(tiers, ext);
    // Closes the loop: once saved, the new supplier is recognised from the same seller, so the
    // next invoice from it will not ask for a new record.
    EXPECT_EQ(R::FournisseurReconnu(m), id);

    // The legal SIREN alone.
    m.Vendeur.Identifiant = {};
    // tiers still holds the supplier saved above, so the call has to replace its identifier, not
    // keep it: 55210055400013 gives way to 552100554, with the blanks of the legal SIREN removed.
    R::FournisseurDuVendeur(R::DepuisFichier(EcrireCII(m), QStringLiteral("f3.xml")).Vendeur, tiers, ext);
    EXPECT_EQ(tiers.Identifiant, u"552100554");
}

TEST_P(FacturesRecues, Controles)
{
    // Each case applies Changer to a fresh, correct paper invoice of 100.00 + 20.00 = 120.00.
    // Message is what Verifier must answer, empty when the invoice passes.
    struct Cas {
        const char* Nom;
        std::function<void(TxFactureRecue&)> Changer;
        QString Message;
    };
    // The cases also fix the order of the checks. VAT lines adding up to 19.00 and a base of 90.00
    // would both fail the rate check too, but the message about the sums comes first. They fix the
    // margins as well: 120.0049 passes as a total, and VAT may stray five cents from rate times
    // base, so 20.05 on 100.00 at 20 % passes and 20.06 does not.
    const QVector<Cas> cas = {
        {"juste", [](TxFactureRecue&) {}, {}},
        {"sans fournisseur", [](TxFactureRecue& f) { f.IdTiers = 0; }, QStringLiteral("Choisissez le fournisseur.")},
        {"sans référence", [](TxFactureRecue& f) { f.Reference = QStringLiteral("  "); },
         QStringLiteral("La référence de la facture (son numéro chez le fournisseur) est obligatoire.")},
        {"sans date", [](TxFactureRecue& f) { f.DateDocument = DateHeure(); }, QStringLiteral("La date du document est obligatoire.")},
        {"TTC faux", [](TxFactureRecue& f) { f.TotalTtc = M("120.01"); },
         QStringLiteral("HT + TVA ne font pas le TTC : 100,00 + 20,00 = 120,00, le document dit 120,01.")},
        {"TTC à un demi-centime près", [](TxFactureRecue& f) { f.TotalTtc = M("120.0049"); }, {}},
        {"TVA par taux", [](TxFactureRecue& f) { f.Tva[0].Montant = M("19.00"); },
         QStringLiteral("La TVA par taux fait 19,00, le total de TVA dit 20,00.")},
        {"bases", [](TxFactureRecue& f) { f.Tva[0].Base = M("90.00"); },
         QStringLiteral("Les bases de TVA font 90,00, le total HT dit 100,00.")},
        {"sans ventilation", [](TxFactureRecue& f) { f.Tva.clear(); }, {}},
        {"TVA 20,05 sur 100", [](TxFactureRecue& f) { f.TotalTva = f.Tva[0].Montant = M("20.05"); f.TotalTtc = M("120.05"); }, {}},
        {"TVA 20,06 sur 100", [](TxFactureRecue& f) { f.TotalTva = f.Tva[0].Montant = M("20.06"); f.TotalTtc = M("120.06"); },
         QStringLiteral("La TVA à 20 % sur 100,00 ne fait pas 20,06.")},
        {"TVA 20,06 sur une facture électronique",
         [](TxFactureRecue& f) {
             f.TotalTva = f.Tva[0].Montant = M("20.06");
             // The total follows the VAT, 100.00 + 20.06 = 120.06, so the addition check passes
             // and the rate check alone is at stake.
             f.TotalTtc = M("120.06");
             // The amounts are those of the refused case just above, and Origine alone changes the
             // outcome: VAT is not recomputed from its rate on an e-invoice.
             f.Origine = QStringLiteral("FE");
         },
         {}},
        {"taux de 5,5", [](TxFactureRecue& f) { f.Tva[0].Taux = 5.5; }, QStringLiteral("La TVA à 5,5 % sur 100,00 ne fait pas 20,00.")},
    };
    for (const Cas& c : cas) {
        // A new invoice for each case, so that one change never carries over into the next.
        TxFactureRecue f = Papier(QStringLiteral("FA1"));
        c.Changer(f);
        EXPECT_EQ(R::Verifier(f), c.Message) << c.Nom;
    }
    // A failed save leaves the record as it was.
    TxFactureRecue f = Papier(QStringLiteral("FA1"), "100.00", "20.00", "121.00");
    // 100.00 + 20.00 does not make 121.00. The refusal comes before anything is written, so the
    // object has no identifier and the table stays empty.
    EXPECT_TRUE(Refus([&] { R::Enregistrer(f); }).startsWith(u"HT + TVA"));
    EXPECT_EQ(f.Id, 0);
    EXPECT_EQ(Nb(QStringLiteral("FACTURES_RECUES")), 0);
}

TEST_P(FacturesRecues, EnregistrementsEtRelectures)
{
    TxFactureRecue f = Papier(QStringLiteral(" FA123 "));
    // Two more rates with neither base nor amount, as an entry grid may leave them. They add
    // nothing to the sums, so the checks still pass.
    f.Tva << TxTvaRecue{5.5, {}, {}} << TxTvaRecue{0, {}, {}};
    f.DateEcheance = J(2026, 4, 15);
    // The currency is typed loosely on purpose and must read back as the three-letter code EUR.
    f.Devise = QStringLiteral(" EURO ");
    // Longer than the 250 characters kept: the note is cut without a refusal.
    f.Note = QString(300, u'n');
    const qint64 id = R::Enregistrer(f);
    EXPECT_EQ(f.Id, id);
    TxFactureRecue lue = R::Lire(id);
    EXPECT_EQ(lue.Reference, u"FA123");
    EXPECT_EQ(lue.Origine, u"PAPIER");
    EXPECT_TRUE(lue.Format.isEmpty());
    EXPECT_EQ(lue.Devise, u"EUR");
    EXPECT_EQ(lue.Note.size(), 250);
    EXPECT_EQ(lue.DateEcheance, J(2026, 4, 15));
    // Papier leaves the date of the day. The label checked below shows the same date as
    // 20/03/2026, so the tests run with a fixed today.
    EXPECT_EQ(lue.DateDocument, Aujourdhui());
    EXPECT_EQ(lue.NomTiers, u"Pièces Auto Lyon");
    EXPECT_FALSE(lue.CreeLe.EstVide());
    EXPECT_FALSE(lue.AvecFichier);
    ASSERT_EQ(lue.Tva.size(), 1); // the two empty lines are not stored
    EXPECT_EQ(lue.Tva[0].Montant, M("20.00"));
    EXPECT_EQ(lue.Libelle(), u"FA123 du 20/03/2026, Pièces Auto Lyon, 120,00 TTC");

    // Same supplier and reference, blanks around it ignored.
    TxFactureRecue doublon = Papier(QStringLiteral("FA123"));
    EXPECT_EQ(Refus([&] { R::Enregistrer(doublon); }), u"La facture FA123 de ce fournisseur est déjà enregistrée.");
    EXPECT_EQ(doublon.Id, 0);
    // Nor may a correction take the reference of another invoice of the supplier.
    TxFactureRecue deuxieme = Papier(QStringLiteral("FA124"));
    R::Enregistrer(deuxieme);
    // This is a correction of a stored invoice, not an insertion, so the duplicate check has to
    // cover updates as well. The blanks show that the reference is trimmed before it is compared.
    deuxieme.Reference = QStringLiteral(" FA123 ");
    EXPECT_EQ(Refus([&] { R::Enregistrer(deuxieme); }), u"La facture FA123 de ce fournisseur est déjà enregistrée.");
    EXPECT_EQ(R::Lire(deuxieme.Id).Reference, u"FA124");
    // Removed so that the list of invoices to match, counted further down, holds just the two that
    // are expected for this supplier.
    R::Supprimer(deuxieme.Id);
    // Another supplier may have it.
    const int32_t autre = Fournisseur(QStringLiteral("AUTRE"), QStringLiteral("Autre"), {}, {});
    TxFactureRecue ailleurs = R::Nouvelle(autre);
    // Only the reference is filled in. The other values are those Nouvelle gives, and they pass
    // the checks as they are.
    ailleurs.Reference = QStringLiteral("FA123");
    EXPECT_GT(R::Enregistrer(ailleurs), id);

    // A paper invoice is corrected whole; a long reference is cut.
    lue.Reference = QString(40, u'R');
    lue.TotalHt = M("200.00");
    lue.TotalTtc = M("220.00");
    // The new amounts agree with each other, 200.00 + 20.00 = 220.00 and 10 % of 200.00 = 20.00,
    // with the VAT total left at 20.00. Assigning the list replaces the old 20 % line, and the
    // save must do the same in the table: one line is read back, not two.
    lue.Tva = {{10, M("200.00"), M("20.00")}};
    R::Enregistrer(lue);
    const TxFactureRecue corrigee = R::Lire(id);
    EXPECT_EQ(corrigee.Reference, QString(35, u'R'));
    EXPECT_EQ(corrigee.TotalHt, M("200.00"));
    ASSERT_EQ(corrigee.Tva.size(), 1);
    EXPECT_DOUBLE_EQ(corrigee.Tva[0].Taux, 10);

    // An e-invoice keeps its file and, once stored, changes only its note.
    const QByteArray cii = EcrireCII(Modele(QStringLiteral("FE-9"), {LigneFe(QStringLiteral("FH-100"), QStringLiteral("Filtre"), 4, 7.5)}));
    TxFactureRecue fe = R::DepuisFichier(cii, QStringLiteral("fe-9.xml"));
    const qint64 idFe = R::Enregistrer(fe);
    // The flag says that the file is still to be stored, so a successful save lowers it.
    EXPECT_FALSE(fe.FichierChange);
    QString nom;
    EXPECT_EQ(R::LireFichier(idFe, nom), cii);
    EXPECT_EQ(nom, u"fe-9.xml");
    // nom still holds fe-9.xml from the call before. For a paper invoice the function must clear
    // it and not just return no bytes, or the caller would show the name of another file.
    EXPECT_TRUE(R::LireFichier(id, nom).isEmpty() && nom.isEmpty());
    // These changes would be refused or would lose data on a paper invoice. Here they are dropped
    // silently, and the reading that follows finds the reference and the line of the file.
    fe.Reference = QStringLiteral("CHANGE");
    fe.TotalTtc = M("1"); // no check runs
    fe.Lignes.clear();
    fe.Note = QStringLiteral("  Reçue par courriel  ");
    R::Enregistrer(fe);
    const TxFactureRecue feLue = R::Lire(idFe);
    EXPECT_EQ(feLue.Reference, u"FE-9");
    EXPECT_EQ(feLue.Note, u"Reçue par courriel");
    EXPECT_EQ(feLue.Format, u"CII");
    EXPECT_EQ(feLue.Empreinte, EmpreinteOctets(cii));
    EXPECT_TRUE(feLue.AvecFichier);
    ASSERT_EQ(feLue.Lignes.size(), 1);
    EXPECT_EQ(feLue.Lignes[0].Reference, u"FH-100");
    EXPECT_DOUBLE_EQ(feLue.Lignes[0].Quantite, 4);

    // The invoices to match, headers only, by date.
    const QVector<TxFactureRecue> a = R::AFacturer(FFournisseur);
    // The two are the corrected paper invoice and the e-invoice. The third one of the dossier
    // belongs to the other supplier and appears only when 0 is passed, which means no filter on
    // the supplier.
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].Id, idFe); // 12 March before 20 March
    // The list leaves out lines, VAT and file bytes. AvecFichier still tells that a file exists,
    // so a caller need not load it to know.
    EXPECT_TRUE(a[0].Lignes.isEmpty() && a[0].Tva.isEmpty() && a[0].Fichier.isEmpty());
    EXPECT_TRUE(a[0].AvecFichier);
    EXPECT_EQ(R::AFacturer(0).size(), 3);

    R::Supprimer(id);
    R::Supprimer(id); // already gone: no error
    EXPECT_EQ(Refus([&] { R::Lire(id); }), u"Cette facture reçue n'existe plus.");
    // The VAT rows go with their invoice, so no orphans are left under an identifier that no
    // longer exists.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES_TVA WHERE ID_FACTURE_RECUE = ?"), {Id64(id)}), 0);
    R::Supprimer(idFe);
    EXPECT_EQ(Nb(QStringLiteral("FACTURES_RECUES_LIGNES")), 0);
}

TEST_P(FacturesRecues, FactureeNeSeSupprimeQuApresSaFactureFournisseur)
{
    // A goods receipt of 4 × 10.00 = 40.00, the amount before tax of the received invoice below.
    // It supplies the single line that LignesAPointer returns.
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 4, "10.00"}});
    TxFactureRecue f = Papier(QStringLiteral("FA-40"), "40.00", "8.00", "48.00");
    const qint64 id = R::Enregistrer(f);
    QVector<TxLignePointage> lignes = R::LignesAPointer(FFournisseur);
    ASSERT_EQ(lignes.size(), 1);
    // Prise is the quantity taken onto the invoice, here the whole receipt.
    lignes[0].Prise = 4;
    const qint64 facture = R::CreerFacture(id, lignes, {});

    const QString refus = QStringLiteral("Cette facture reçue a fait sa facture fournisseur : elle ne se supprime pas. Supprimez "
                                         "d'abord la facture fournisseur, tant qu'elle est provisoire.");
    EXPECT_EQ(Refus([&] { R::Supprimer(id); }), refus);
    // Invoiced: the note alone changes.
    TxFactureRecue lue = R::Lire(id);
    EXPECT_TRUE(lue.Facturee());
    // A change that would break the totals check, 1 + 8.00 against 48.00, and yet the save
    // succeeds: for an invoiced document the amounts are neither checked nor written.
    lue.TotalHt = M("1");
    lue.Note = QStringLiteral("Vue");
    R::Enregistrer(lue);
    EXPECT_EQ(R::Lire(id).TotalHt, M("40.00"));
    EXPECT_EQ(R::Lire(id).Note, u"Vue");

    // Deleting the provisional supplier invoice frees the received one, which can then be deleted.
    // The reverse order is the one refused above.
    TxPiecesVente::SupprimerProvisoire(facture, {});
    EXPECT_FALSE(R::Lire(id).Facturee());
    R::Supprimer(id);
    EXPECT_EQ(Nb(QStringLiteral("FACTURES_RECUES")), 0);
    (void)bon;
}

// Two workstations saving the same invoice at once: both pass the count,
// the unique index turns the second into the duplicate refusal.
TEST_P(FacturesRecues, DoublonDeDeuxPostes)
{
    // A second connection to the same database plays the other workstation, with its own
    // transaction.
    auto autre = AutrePoste();
    QString refus;
    TxFactureRecue f = Papier(QStringLiteral("FA-77"));
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("INSERT INTO FACTURES_RECUES (ID_TIERS, ORIGINE, REFERENCE, DATE_DOCUMENT) "
                                       "VALUES (?, 'PAPIER', 'FA-77', DATE '2026-03-20')"),
                        {FFournisseur});
        // Called while the other insertion is not yet committed, so the count finds nothing and
        // the refusal has to come from the index. Both sides run on one thread and the lambda must
        // return before the other transaction ends, so a save that waited for that end would never
        // finish.
        refus = Refus([&] { R::Enregistrer(f); });
    });
    EXPECT_EQ(refus, u"La facture FA-77 de ce fournisseur est déjà enregistrée.");
    EXPECT_EQ(f.Id, 0);
    // The single row is the other workstation's, committed when its transaction ended.
    EXPECT_EQ(Nb(QStringLiteral("FACTURES_RECUES")), 1);
    // Once the other one committed, the count alone refuses.
    EXPECT_EQ(Refus([&] { R::Enregistrer(f); }), u"La facture FA-77 de ce fournisseur est déjà enregistrée.");
    autre->Fermer();
}

// A received file that does not read as an invoice: the person reads in
// French what became of it and what to do, never the reader's own words
// (an XML parser's « attendu »), which the error log keeps.
TEST_P(FacturesRecues, FichierIllisibleDitEnFrancaisLeDetailAuJournal)
{
    // Sixty lines make the XML larger than the 1000-byte ceiling of the last case, and its stream
    // in the PDF longer than the 100 bytes that the cut leaves.
    QVector<TxFeLigne> lignes;
    for (int i = 0; i < 60; ++i)
        lignes << LigneFe(QStringLiteral("R%1").arg(i), QStringLiteral("Pièce n° %1").arg(i), 1, 3);
    const QByteArray cii = EcrireCII(Modele(QStringLiteral("FA-2026-0400"), lignes));
    const QByteArray pdf = FacturX(cii);
    // Position of the first byte of the attached file's data: the search starts at /EmbeddedFile,
    // so that it skips the streams before it, and 7 is the length of the word stream with its line
    // break.
    const qsizetype donnees = pdf.indexOf("stream\n", pdf.indexOf("/EmbeddedFile")) + 7;
    // The ceiling is a global, so its normal value is kept here and put back after each case.
    const qint64 plafond = PlafondFluxFacturX;
    const QString remede = QStringLiteral(". Demandez de nouveau la facture à son fournisseur.");
    // Raison is what the user reads and Detail what the log must hold. In the last case they
    // differ in precision: the screen rounds the 1000-byte ceiling up to 1 Mo, while the log gives
    // the exact number.
    const struct {
        const char* Nom;
        QByteArray Octets;
        qint64 Plafond;
        const char* Raison;
        const char* Detail; // in the error log
    } cas[] = {
        {"coupee.xml", cii.left(cii.size() / 2), plafond,
         "ce n'est pas une facture électronique lisible (CII, UBL ou Factur-X) : son XML ne se lit pas, il a été coupé ou abîmé en chemin",
         "XML illisible, ligne "},
        {"page.xml", "<html><body/></html>", plafond,
         "ce n'est pas une facture électronique lisible (CII, UBL ou Factur-X) : son XML n'est pas une facture CII ni UBL",
         "ce XML n'est pas une facture CII ni UBL : html"},
        {"fa-coupee.pdf", pdf.left(donnees + 100), plafond, "la facture XML que porte ce PDF est coupée",
         "PDF dont la facture XML jointe est coupée"},
        {"fa-grande.pdf", pdf, 1000, "la facture XML que porte ce PDF dépasse 1 Mo une fois décompressée",
         "PDF dont la facture XML jointe dépasse 1000 octets une fois décompressée"},
    };
    const int64_t avant = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The log is emptied first, so that a detail found in it was written by this case and not
        // by an earlier one.
        QFile::remove(CheminJournalErreurs());
        PlafondFluxFacturX = c.Plafond;
        const QString refus = Refus([&] { R::DepuisFichier(c.Octets, QString::fromLatin1(c.Nom)); });
        // Refus returns the refusal as text instead of letting the exception through, so this line
        // is reached and the lowered ceiling does not leak into other tests.
        PlafondFluxFacturX = plafond;
        EXPECT_EQ(refus, QStringLiteral("Le fichier %1 est incomplet ou abîmé : ").arg(QString::fromLatin1(c.Nom)) + QString::fromUtf8(c.Raison) + remede);
        EXPECT_FALSE(refus.contains(QStringLiteral("attendu"))) << refus.toStdString();
        QFile journal(CheminJournalErreurs());
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QString lu = QString::fromUtf8(journal.readAll());
        EXPECT_TRUE(lu.contains(QStringLiteral("Lecture de la facture reçue ") + QString::fromLatin1(c.Nom))) << lu.toStdString();
        EXPECT_TRUE(lu.contains(QString::fromUtf8(c.Detail))) << lu.toStdString();
    }
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1), avant);
}

// A received invoice (CII, UBL, Factur-X) damaged as a key or a mail may
// damage it: its reading, in a child first, never falls nor hangs; then, as
// the pointing screen takes it, it is refused with the file named, or read
// whole (a damage the syntax cannot see, as a flipped letter), and nothing
// is kept of a refusal.
TEST_P(FacturesRecues, FichiersAbimesRefusesOuLusEntiers)
{
    // Two lines with distinct prices, then 120 at 3.00, make 122 lines and 28.00 + 360.00 = 388.00
    // before tax. A file this long gives the damages many lines to fall on.
    QVector<TxFeLigne> lignes = {LigneFe(QStringLiteral("FH-100"), QStringLiteral("Filtre à huile"), 10, 25, 10),
                                 LigneFe(QStringLiteral("X"), QStringLiteral("Joint"), 2, 1.5)};
    for (int i = 0; i < 120; ++i)
        lignes << LigneFe(QStringLiteral("R%1").arg(i), QStringLiteral("Pièce n° %1").arg(i), 1, 3);
    const TxFacture m = Modele(QStringLiteral("FA-2026-0312"), lignes);
    const QByteArray cii = EcrireCII(m);
    const std::tuple<const char*, QByteArray> fichiers[] = {{"fa.xml", cii}, {"fa-ubl.xml", EcrireUBL(m)}, {"fa.pdf", FacturX(cii)}};
    const int64_t avant = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1);
    for (const auto& [nom, entier] : fichiers) {
        // The undamaged reading is the yardstick for the damaged ones, so it has to pass the
        // checks itself before they start.
        const TxFactureRecue entiere = R::DepuisFichier(entier, QString::fromLatin1(nom));
        ASSERT_EQ(R::Verifier(entiere), QString());
        for (const TxAbimure& a : Abimures(entier)) {
            SCOPED_TRACE(std::string(nom) + " : " + a.Nom.toStdString());
            // The child reads the bytes first: a crash or an endless loop ends there and shows as
            // Fini being false, with the text it left. The assertion then stops the test before
            // the same bytes are read in this process.
            const TxIssueEnfant r = DansUnEnfantBorne([&] {
                TxFacture lue;
                LireFactureElectronique(a.Octets, lue);
                return "lue " + lue.Numero.toStdString();
            });
            ASSERT_TRUE(r.Fini) << r.Texte;
            try {
                // A reading that succeeds is judged on its line count, total and reference. If one
                // of them differs from the whole file, Verifier must object; if none does, it must
                // accept.
                const TxFactureRecue f = R::DepuisFichier(a.Octets, QString::fromLatin1(nom));
                // Lines lost inside a file still well formed: the check before
                // the save says so, and it is not saved.
                if (f.Lignes.size() != m.Lignes.size() || f.TotalTtc != entiere.TotalTtc || f.Reference != entiere.Reference)
                    EXPECT_NE(R::Verifier(f), QString()) << f.Lignes.size();
                else
                    EXPECT_EQ(R::Verifier(f), QString());
            } catch (const EZov& e) {
                // A refusal must name the file, except when the damage left no bytes at all. An
                // exception of another type is not caught here and fails the test.
                const QString abime = QStringLiteral("Le fichier %1 est incomplet ou abîmé : ").arg(QString::fromLatin1(nom));
                EXPECT_TRUE(e.Message().startsWith(abime) || e.Message() == u"Le fichier est vide.") << e.Message().toStdString();
            }
        }
    }
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES"), {}, -1), avant);
}

// The tests above are parameterised and run only through this instantiation, once for each mode it
// supplies.
ZOV_INSTANCIER_MODES(FacturesRecues);

} // namespace
