/*
 * Builds the database rows an accounting-transfer test starts from, then reads back what the
 * transfer produced. SetUp installs the totals hooks and a fixed clock before it writes any row,
 * and keeps the ids of a customer and a supplier on which the document and payment helpers fall
 * back. A test adds documents and payments, prepares a period, then examines the entries in memory
 * or the bytes of the files. The fixture is a template over its base class, with its bodies here
 * and its two instantiations after them. TearDown takes away the hooks, which are not held by the
 * fixture itself.
 */
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "platform/rtl/PagesCode.h"
#include "screens/24-banking/data/TransfertsCompta.h"

#include <QRegularExpression>

#include <map>

namespace zov::test {

template <class Base>
void TestComptaDe<Base>::SetUp()
{
    Base::SetUp();
    // GTEST_SKIP returns only from the function that contains it, so a skip decided in the base
    // SetUp comes back here as a flag. It has to be read before the first insert.
    if (this->IsSkipped())
        return;
    TxPiecesVente::InstallerAppuisTotaux();
    // The date lies after January 2025, the period Preparer takes by default, and does not move
    // with the day of the run.
    DefinirHorlogeTransfert([] { return J(2025, 2, 10); });
    Tva("T20", 20, "445710", "445660");
    Tva("T55", 5.5, "445711", "445661");
    FClient = Client(QStringLiteral("DUPONT"), QStringLiteral("Dupont SA"), QStringLiteral("411DUPONT"), QStringLiteral("4191DUPONT"));
    FFournisseur = Fournisseur(QStringLiteral("PNEUS"), QStringLiteral("Pneus & Cie"), QStringLiteral("401PNEUS"));
    FBanque = Banque(QStringLiteral("BQ"), QStringLiteral("512000"), QStringLiteral("BQ"), true);
}

template <class Base>
void TestComptaDe<Base>::TearDown()
{
    // An empty function replaces the lambda given in SetUp; left in place, it would still be set
    // for the next test of the process. GoogleTest calls TearDown after a skipped SetUp too, so
    // both resets can run with nothing installed.
    DefinirHorlogeTransfert({});
    TxPiecesVente::DefinirAppuisTotaux({});
    Base::TearDown();
}

// Reads the whole set, lets the caller change it, then writes the whole set: fields the caller
// does not touch keep their stored values. Libelles works the same way.
template <class Base>
void TestComptaDe<Base>::Options(const std::function<void(TxOptionsComptables&)>& changer)
{
    TxOptionsComptables o = TxComptabilite::Lire();
    changer(o);
    TxComptabilite::Ecrire(o);
}

template <class Base>
void TestComptaDe<Base>::Libelles(const std::function<void(TxLibellesEcritures&)>& changer)
{
    TxLibellesEcritures l = TxComptabilite::LireLibelles();
    changer(l);
    TxComptabilite::EcrireLibelles(l);
}

// Looks at the first character of each account: "" is stored as NULL, which gives a VAT code
// without that account. A null pointer is not accepted, since both are dereferenced. The code also
// serves as the label.
template <class Base>
void TestComptaDe<Base>::Tva(const char* code, double taux, const char* collectee, const char* deductible)
{
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, COMPTE_TVA_COLLECTEE, COMPTE_TVA_DEDUCTIBLE) "
                          "VALUES (?, ?, ?, TRUE, ?, ?)"),
           {QString::fromLatin1(code), QString::fromLatin1(code), taux, *collectee ? QVariant(QString::fromLatin1(collectee)) : QVariant(),
            *deductible ? QVariant(QString::fromLatin1(deductible)) : QVariant()});
}

// The id comes from RETURNING, so it is read inside the transaction, while the request that holds
// the row still exists. An empty account or journal is stored as NULL, for tests of a bank that
// lacks one.
template <class Base>
int32_t TestComptaDe<Base>::Banque(const QString& code, const QString& compte, const QString& journal, bool parDefaut)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, COMPTE_COMPTABLE, JOURNAL, PAR_DEFAUT) "
                                                    "VALUES (?, ?, ?, ?, ?) RETURNING ID_BANQUE"));
        q->LierPositions({code, QStringLiteral("Banque ") + code, compte.isEmpty() ? QVariant() : QVariant(compte),
                          journal.isEmpty() ? QVariant() : QVariant(journal), parDefaut});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

// The accounts are set by UPDATE, which counts on Tiers having created the TIERS_CLIENT row;
// Fournisseur below inserts its own row instead. The name is kept in the main billing address, not
// with the accounts.
template <class Base>
int32_t TestComptaDe<Base>::Client(const QString& code, const QString& nom, const QString& compte, const QString& acompte)
{
    const int32_t id = Tiers(code);
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = ?, COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?"),
           {compte.isEmpty() ? QVariant() : QVariant(compte), acompte.isEmpty() ? QVariant() : QVariant(acompte), id});
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    return id;
}

template <class Base>
int32_t TestComptaDe<Base>::Fournisseur(const QString& code, const QString& nom, const QString& compte)
{
    const int32_t id = Tiers(code, QStringLiteral("FOURNISSEUR"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, COMPTE_COMPTABLE) VALUES (?, ?)"),
           {id, compte.isEmpty() ? QVariant() : QVariant(compte)});
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    return id;
}

// The type alone decides between purchase and sale, and with it the default third party: the test
// supplier or the test customer. An IdTiers above 0 takes precedence, and must then be of the
// matching kind.
template <class Base>
qint64 TestComptaDe<Base>::Document(const TxPieceTest& d)
{
    const bool achat = TxPiecesVente::EstTypeAchat(d.Type);
    const int32_t tiers = d.IdTiers > 0 ? d.IdTiers : (achat ? FFournisseur : FClient);
    TxPieceVente p = achat ? TxPiecesVente::NouvellePourFournisseur(tiers, d.Type) : TxPiecesVente::NouvellePourClient(tiers, d.Type);
    p.DatePiece = d.Date;
    // Replaces whatever validity the creation put there, so that it cannot disagree with the date
    // forced just above.
    p.DateValidite = DateHeure();
    p.Devise = d.Devise;
    p.RemisePiedMontant = M(d.RemisePied);
    p.ReferenceFournisseur = d.ReferenceFournisseur;
    if (p.EstAvoir())
        p.NatureAvoir = QStringLiteral("FINANCIER");
    for (const TxLigneTest& t : d.Lignes) {
        TxLigneVente l;
        l.Reference = QStringLiteral("REF");
        l.Libelle = QString::fromUtf8(t.Libelle);
        l.Quantite = 1;
        l.PrixUnitaireHt = M(t.Ht);
        l.CodeTva = QString::fromLatin1(t.CodeTva);
        // The rate is looked up from the code, so the code must already have been inserted, by Tva
        // for instance.
        l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
        l.CompteVente = QString::fromLatin1(t.Compte);
        p.Lignes << l;
    }
    // Runs last before the save, once the lines exist, so a test can override any field set above.
    if (d.Retouche)
        d.Retouche(p);
    return TxPiecesVente::EnregistrerValide(p);
}

// TableDeId finds the table from the id itself, so a sale and a purchase are read alike without
// giving the type.
template <class Base>
QString TestComptaDe<Base>::Numero(qint64 idPiece)
{
    return Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM ") + TxPiecesVente::TableDeId(idPiece)
                                          + QStringLiteral(" WHERE ID_PIECE = ?"),
                                      {QVariant::fromValue<qlonglong>(idPiece)}, QString());
}

// Zero has a meaning for each id: no bank (NULL), nothing cancelled (NULL), and the test customer
// for idTiers. The counter is static, so it runs on from test to test, separately for each
// instantiation; a test should not expect a given number.
template <class Base>
qint64 TestComptaDe<Base>::Reglement(const char* montant, const QString& moyen, int32_t idBanque, DateHeure date, const QString& nature,
                             qint64 idAnnule, int32_t idTiers)
{
    static int numero = 0;
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, MOYEN, REFERENCE, "
            "ID_BANQUE, ID_ANNULE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_REGLEMENT"));
        // A braced list is evaluated from left to right, so ++numero has taken effect when the
        // reference is formed: the third payment gets RC-000003 and CH3. Only "20" is labelled
        // CHQ; any other means, empty included, is labelled Autre.
        q->LierPositions({QStringLiteral("RC-%1").arg(++numero, 6, 10, QChar(u'0')), nature, idTiers > 0 ? idTiers : FClient,
                          date.VersDate(), QVariant::fromValue(M(montant)), moyen.isEmpty() ? QVariant() : QVariant(moyen),
                          moyen == u"20" ? QVariant(QStringLiteral("CHQ")) : QVariant(QStringLiteral("Autre")),
                          QStringLiteral("CH%1").arg(numero), idBanque > 0 ? QVariant(idBanque) : QVariant(),
                          idAnnule > 0 ? QVariant::fromValue<qlonglong>(idAnnule) : QVariant()});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Always for the test supplier, with nature and means fixed in the SQL. The RF- numbers have a
// counter of their own, apart from that of Reglement.
template <class Base>
qint64 TestComptaDe<Base>::ReglementFournisseur(const char* montant, int32_t idBanque, DateHeure date)
{
    static int numero = 0;
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, ID_BANQUE) "
            "VALUES (?, 'DECAISSEMENT', ?, ?, ?, '58', ?) RETURNING ID_REGLEMENT"));
        q->LierPositions({QStringLiteral("RF-%1").arg(++numero, 6, 10, QChar(u'0')), FFournisseur, date.VersDate(),
                          QVariant::fromValue(M(montant)), idBanque > 0 ? QVariant(idBanque) : QVariant()});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// The default period, January 2025, contains the default dates of documents (the 15th) and of
// payments (the 20th).
template <class Base>
TxPreparationTransfert TestComptaDe<Base>::Preparer(DateHeure du, DateHeure au, bool reprise)
{
    return TxTransfertsCompta::Preparer(du, au, reprise);
}

// The bodies are not in the header, so a fixture over another base would fail to link until it is
// instantiated here.
template class TestComptaDe<TestBaseEmbarquee>;
template class TestComptaDe<TestBase>;

// --- Reading results

const TxEcriture& Ecriture(const TxPreparationTransfert& p, const QString& numero)
{
    // The result refers into p, which must outlive it: do not pass a temporary. If a number occurs
    // twice, the first entry is returned.
    for (const TxEcriture& e : p.Ecritures)
        if (e.Numero == numero)
            return e;
    // ADD_FAILURE does not leave the function, so a reference is still owed; the static empty
    // entry stays valid after the return.
    ADD_FAILURE() << "pas d'écriture " << numero.toStdString();
    static const TxEcriture vide;
    return vide;
}

// The sign carries the side: -15.5 on 445710 reads "C 15.50 445710". A zero amount is not above
// zero, so it reads as C.
QStringList Sens(const TxEcriture& e)
{
    QStringList r;
    for (const TxLigneEcriture& l : e.Lignes) {
        const Monnaie m = l.Montant < Monnaie() ? -l.Montant : l.Montant;
        r << QStringLiteral("%1 %2 %3")
                 .arg(QChar(l.Montant > Monnaie() ? u'D' : u'C'))
                 .arg(m.VersDouble(), 0, 'f', 2)
                 .arg(l.CompteAux.isEmpty() ? l.Compte : l.CompteAux);
    }
    return r;
}

QVector<TxFichierTransfert> TransfererLaPeriode(DateHeure du, DateHeure au)
{
    const TxPreparationTransfert p = TxTransfertsCompta::Preparer(du, au, false);
    EXPECT_TRUE(p.Erreurs.isEmpty()) << p.Erreurs.join(u'\n').toStdString();
    // The expectation above only reports the errors and goes on; this test is what stops the
    // transfer.
    if (!p.PeutPartir()) {
        ADD_FAILURE() << "le transfert ne part pas";
        return {};
    }
    QStringList journaux;
    for (const TxJournalTransfert& j : p.Journaux)
        journaux << j.Code;
    return TxTransfertsCompta::Fichiers(TxTransfertsCompta::Transferer(p, journaux));
}

QVector<QStringList> VerifierFec(const QByteArray& octets)
{
    const QString texte = DepuisPageCode(octets, pcIso885915);
    EXPECT_TRUE(texte.endsWith(QStringLiteral("\r\n")));
    QStringList lignes = texte.split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty last piece when the text is split, which is removed here. An
    // empty file then has no line left, and takeFirst may not be called on an empty list.
    EXPECT_EQ(lignes.takeLast(), QString());
    EXPECT_FALSE(lignes.isEmpty());
    if (lignes.isEmpty())
        return {};
    EXPECT_EQ(lignes.takeFirst(), QStringLiteral("JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
                                                 "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
                                                 "ValidDate\tMontantdevise\tIdevise"));
    static const QRegularExpression montant(QStringLiteral("^[0-9]+,[0-9]{2}$"));
    static const QRegularExpression date(QStringLiteral("^([0-9]{8})?$"));
    std::map<QString, int64_t> soldes;
    QVector<QStringList> r;
    for (const QString& l : lignes) {
        EXPECT_FALSE(l.contains(u'\r') || l.contains(u'\n')) << l.toStdString();
        const QStringList c = l.split(u'\t');
        EXPECT_EQ(c.size(), 18) << l.toStdString();
        // The columns are read by index below, so a line of another width is reported and left out
        // of the result.
        if (c.size() != 18)
            continue;
        // Debit and Credit must be filled, "0,00" included; the three dates tested next may be
        // empty.
        for (int i : {11, 12})
            EXPECT_TRUE(montant.match(c[i]).hasMatch()) << c[i].toStdString();
        for (int i : {3, 9, 15})
            EXPECT_TRUE(date.match(c[i]).hasMatch()) << c[i].toStdString();
        // Dropping the comma gives whole cents, "123,45" becoming 12345, so the balance is exact.
        // Balances are kept by EcritureNum, so the lines of an entry need not be adjacent: a debit
        // of 120,00 against credits of 100,00 and 20,00 gives 12000 - 10000 - 2000 = 0.
        const auto centimes = [](const QString& t) { return QString(t).remove(u',').toLongLong(); };
        soldes[c[2]] += centimes(c[11]) - centimes(c[12]);
        r << c;
    }
    for (const auto& [numero, solde] : soldes)
        EXPECT_EQ(solde, 0) << "écriture " << numero.toStdString();
    return r;
}

} // namespace zov::test
