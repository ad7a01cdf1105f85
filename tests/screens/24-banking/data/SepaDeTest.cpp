/*
 * Sets up the data of the SEPA tests and checks the payment files they produce. SetUp fixes the
 * SEPA clock and writes a company, three payment modes and the creditor's bank. A test adds
 * customers or suppliers with their bank details, gives them due dates through Facture and
 * AutreEcheance, and hands those ids to Prelever, which collects on the bank kept in FBanque. The
 * free functions work on the generated text: VerifierPain008 checks layout, element order, totals
 * and characters in turn, while Xmllint runs the external validator.
 */
#include "tests/screens/24-banking/data/SepaDeTest.h"
#include "tests/support/Controles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zov::test {

void TestSepa::SetUp()
{
    TestBase::SetUp();
    if (IsSkipped())
        return;
    Horloge(MomentSepa());
    // The accent and the ampersand are outside the character set VerifierPain008 accepts, so a
    // file passes only if the name was converted before being written.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('G', 'Garage Rivière & Fils')"));
    // The norm code is stored between spaces: a comparison with exactly '59' would miss this mode.
    Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('PRLV', 'Prélèvement', 0, ' 59 ')"));
    Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('VIR', 'Virement', 0, '58')"));
    Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('CHQ', 'Chèque', 0, '20')"));
    FBanque = Banque(QStringLiteral("BQ"), IbanCreancier, QStringLiteral("BNPAFRPP"), Ics);
}

void TestSepa::TearDown()
{
    DefinirHorlogeSepa({});
    TestBase::TearDown();
}

// The moment is captured by value, as the parameter is gone when the lambda is called. Time stands
// still until the next call, so a test moves it by calling this again.
void TestSepa::Horloge(DateHeure maintenant)
{
    DefinirHorlogeSepa([maintenant] { return maintenant; });
}

// Each empty text is stored as NULL on its own, so a bank can be made without an IBAN, a BIC or a
// creditor identifier.
int32_t TestSepa::Banque(const QString& code, const QString& iban, const QString& bic, const QString& ics)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC, ICS) VALUES (?, ?, ?, ?, ?) RETURNING ID_BANQUE"));
        q->LierPositions({code, QStringLiteral("Banque ") + code, iban.isEmpty() ? QVariant() : QVariant(iban),
                          bic.isEmpty() ? QVariant() : QVariant(bic), ics.isEmpty() ? QVariant() : QVariant(ics)});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

int32_t TestSepa::Client(const QString& code, const QString& nom, const TxMandat& m)
{
    const int32_t id = Tiers(code);
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    // Without an IBAN no bank row is written at all, and the rest of the mandate is ignored. With
    // one, each missing part is stored as NULL: an IBAN without Rum is an account with no mandate
    // reference.
    if (!m.Iban.isEmpty())
        Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, TITULAIRE, MANDAT_SEPA, DATE_MANDAT, MANDAT_PONCTUEL) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {id, m.Iban, m.Bic.isEmpty() ? QVariant() : QVariant(m.Bic), m.Titulaire.isEmpty() ? QVariant() : QVariant(m.Titulaire),
                m.Rum.isEmpty() ? QVariant() : QVariant(m.Rum), m.Signe.EstVide() ? QVariant() : QVariant(m.Signe.VersDate()),
                m.Ponctuel});
    return id;
}

// The supplier row is always written, the address only with a name and the bank row only with an
// IBAN. The mandate columns are left out of the bank row.
int32_t TestSepa::Fournisseur(const QString& code, const QString& nom, const QString& iban, const QString& bic)
{
    const int32_t id = Tiers(code, QStringLiteral("FOURNISSEUR"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    if (!nom.isEmpty())
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    if (!iban.isEmpty())
        Ecrire(QStringLiteral("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC) VALUES (?, ?, ?)"),
               {id, iban, bic.isEmpty() ? QVariant() : QVariant(bic)});
    return id;
}

// Returns the id of the due date, not that of the document: it is what Prelever and AutreEcheance
// take. The document is saved first because the due date refers to it, and the amount is both its
// net total and its single due date.
qint64 TestSepa::Facture(int32_t tiers, const QString& numero, const char* montant, const QString& mode, DateHeure echeance,
                         const QString& type)
{
    TxEnTete e;
    e.Type = type;
    e.Numero = numero;
    e.Mode = mode;
    e.Net = montant;
    e.IdTiers = tiers;
    const qint64 piece = Piece(e);
    // The end of the type chooses the table: FACFOU goes to the purchase due dates, FACCLI to the
    // sales ones. The name is put in with arg because a ? can stand for a value but not for a
    // table.
    const bool achat = type.endsWith(QLatin1String("FOU"));
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) "
                                                    "VALUES (?, 1, ?, ?, ?, ?) RETURNING ID_ECHEANCE")
                                         .arg(achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES")));
        q->LierPositions({Id64(piece), tiers, echeance.VersDate(), QVariant::fromValue(M(montant)), mode.isEmpty() ? QVariant() : QVariant(mode)});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Copies a due date of the same document with the next number and a date one day later: number 1
// due on 12 March gives number 2 due on 13 March. For a third one, pass the id returned here, not
// the first again, or the number would be 2 once more. The document's own total is left as it was.
// The flag achat must match the table the id came from, as nothing here can tell the two apart.
qint64 TestSepa::AutreEcheance(qint64 echeance, const char* montant, bool achat)
{
    const QString table = achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES");
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(
            QStringLiteral("INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) "
                           "SELECT ID_PIECE, NUMERO + 1, ID_TIERS, DATEADD(1 DAY TO DATE_ECHEANCE), ?, MODE_REGLEMENT FROM %1 "
                           "WHERE ID_ECHEANCE = ? RETURNING ID_ECHEANCE")
                .arg(table));
        // The amount comes first because its ? stands in the SELECT list, ahead of the one in the
        // WHERE clause.
        q->LierPositions({QVariant::fromValue(M(montant)), Id64(echeance)});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// The collection date and the scheme are fixed, so a test only chooses the due dates. The bank is
// the one from SetUp, whose creditor identifier is filled in.
qint64 TestSepa::Prelever(const QVector<qint64>& echeances)
{
    return TxPrelevements::Creer(J(2026, 3, 12), FBanque, QStringLiteral("CORE"), echeances, {});
}

qint64 TestSepa::Nb(const QString& table) { return ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

// MAX returns a row even when no counter matches, and COALESCE turns its NULL into 0: a counter
// not yet used reads as 0.
qint64 TestSepa::ValeurCompteur(const char* code)
{
    return ValeurEntiere(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = ?"), {QString::fromLatin1(code)});
}

// --- The files

std::unique_ptr<TxNoeudXml> Xml(const QString& texte) { return LireXml(texte.toUtf8()); }

QStringList Enfants(TxNoeudXml* noeud)
{
    QStringList r;
    for (const auto& e : noeud->Enfants())
        r << e->Nom;
    return r;
}

namespace {

// The children of the node against a pattern of names: "Nom" once, "Nom?"
// at most once, "Nom+" once or more.
void Ordre(TxNoeudXml* noeud, const QStringList& motif)
{
    // Turns the pattern into one expression over the joined names: {"SvcLvl", "Cd?"} becomes
    // ^(SvcLvl,)(Cd,)?$. The comma closes each name, so "Cd" cannot match the start of "CdtrAgt",
    // and the anchors refuse an extra or misplaced child.
    QString re = QStringLiteral("^");
    for (QString m : motif) {
        QString suffixe;
        if (m.endsWith(u'?') || m.endsWith(u'+')) {
            suffixe = m.right(1);
            m.chop(1);
        }
        re += QStringLiteral("(%1,)%2").arg(m, suffixe);
    }
    re += u'$';
    // The last name needs its comma too, since the expression expects one after each name. The
    // node must not be null.
    const QString noms = Enfants(noeud).join(u',') + u',';
    EXPECT_TRUE(QRegularExpression(re).match(noms).hasMatch()) << noeud->Nom.toStdString() << " : " << noms.toStdString();
}

// Collects the texts of the nodes without children, in document order. Attributes such as the
// currency are not visited.
void Feuilles(TxNoeudXml* noeud, QStringList& textes)
{
    if (noeud->Enfants().empty())
        textes << noeud->Texte;
    for (const auto& e : noeud->Enfants())
        Feuilles(e.get(), textes);
}

// Checks the written form before the value: "12.5" or "12,50" fails the test even if it could be
// read. The failure does not stop the function, so the caller still gets an amount to add up.
Monnaie Montant(const QString& texte)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{2}$")).match(texte).hasMatch()) << texte.toStdString();
    Monnaie m;
    Monnaie::Lire(texte, m);
    return m;
}

} // namespace

void VerifierPain008(const QString& texte)
{
    // Lines break after the declaration, the two opening tags, the header,
    // each block's head, each debit and each block, and the two closings.
    const QStringList lignes = texte.split(u'\n');
    // Four opening lines and three closing pieces are read by index below, so 8 is the least that
    // leaves one line between them. ASSERT returns from this function only, which must therefore
    // stay void; the calling test goes on.
    ASSERT_GE(lignes.size(), 8);
    EXPECT_EQ(lignes[0], u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lignes[1], u"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\" "
                         u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    EXPECT_EQ(lignes[2], u"<CstmrDrctDbtInitn>");
    EXPECT_TRUE(lignes[3].startsWith(u"<GrpHdr>") && lignes[3].endsWith(u"</GrpHdr>"));
    // Each middle line is judged by itself, whatever its place; the nesting and order of the
    // elements are checked on the parsed tree afterwards.
    for (qsizetype i = 4; i < lignes.size() - 3; ++i) {
        const QString& l = lignes[i];
        EXPECT_TRUE((l.startsWith(u"<PmtInf>") && l.endsWith(u"</CdtrSchmeId>"))
                    || (l.startsWith(u"<DrctDbtTxInf>") && l.endsWith(u"</DrctDbtTxInf>")) || l == u"</PmtInf>")
            << l.toStdString();
    }
    EXPECT_EQ(lignes[lignes.size() - 3], u"</CstmrDrctDbtInitn>");
    EXPECT_EQ(lignes[lignes.size() - 2], u"</Document>");
    // The text ends with a line feed, so the split leaves an empty last piece.
    EXPECT_EQ(lignes.last(), QString());

    const auto doc = Xml(texte);
    ASSERT_EQ(doc->Nom, u"Document");
    EXPECT_EQ(doc->EspaceNoms, u"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08");
    Ordre(doc.get(), {QStringLiteral("CstmrDrctDbtInitn")});
    TxNoeudXml* racine = doc->Enfant(u"CstmrDrctDbtInitn");
    // Stops here because the node is dereferenced from the next line on; an expectation would
    // report the failure and then crash.
    ASSERT_NE(racine, nullptr);
    Ordre(racine, {QStringLiteral("GrpHdr"), QStringLiteral("PmtInf+")});
    TxNoeudXml* tete = racine->Enfant(u"GrpHdr");
    Ordre(tete, {QStringLiteral("MsgId"), QStringLiteral("CreDtTm"), QStringLiteral("NbOfTxs"), QStringLiteral("CtrlSum"),
                 QStringLiteral("InitgPty")});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$"))
                    .match(tete->Valeur({u"CreDtTm"}))
                    .hasMatch());

    int nbTotal = 0;
    Monnaie sommeTotale;
    QStringList sequences;
    QStringList idsBlocs;
    for (TxNoeudXml* bloc : racine->EnfantsNommes(u"PmtInf")) {
        Ordre(bloc, {QStringLiteral("PmtInfId"), QStringLiteral("PmtMtd"), QStringLiteral("BtchBookg"), QStringLiteral("NbOfTxs"),
                     QStringLiteral("CtrlSum"), QStringLiteral("PmtTpInf"), QStringLiteral("ReqdColltnDt"), QStringLiteral("Cdtr"),
                     QStringLiteral("CdtrAcct"), QStringLiteral("CdtrAgt"), QStringLiteral("ChrgBr"), QStringLiteral("CdtrSchmeId"),
                     QStringLiteral("DrctDbtTxInf+")});
        Ordre(bloc->Enfant(u"PmtTpInf"), {QStringLiteral("SvcLvl"), QStringLiteral("LclInstrm"), QStringLiteral("SeqTp")});
        EXPECT_EQ(bloc->Valeur({u"PmtMtd"}), u"DD");
        EXPECT_EQ(bloc->Valeur({u"PmtTpInf", u"SvcLvl", u"Cd"}), u"SEPA");
        EXPECT_EQ(bloc->Valeur({u"ChrgBr"}), u"SLEV");
        EXPECT_EQ(bloc->Valeur({u"CdtrSchmeId", u"Id", u"PrvtId", u"Othr", u"SchmeNm", u"Prtry"}), u"SEPA");
        const QString sequence = bloc->Valeur({u"PmtTpInf", u"SeqTp"});
        // All the debits of one sequence type belong in a single block, so a second block with the
        // same SeqTp is a failure.
        EXPECT_FALSE(sequences.contains(sequence)) << "deux blocs " << sequence.toStdString();
        sequences << sequence;
        idsBlocs << bloc->Valeur({u"PmtInfId"});
        int nb = 0;
        Monnaie somme;
        for (TxNoeudXml* d : bloc->EnfantsNommes(u"DrctDbtTxInf")) {
            Ordre(d, {QStringLiteral("PmtId"), QStringLiteral("InstdAmt"), QStringLiteral("DrctDbtTx"), QStringLiteral("DbtrAgt"),
                      QStringLiteral("Dbtr"), QStringLiteral("DbtrAcct"), QStringLiteral("RmtInf")});
            TxNoeudXml* mandat = d->Chemin({u"DrctDbtTx", u"MndtRltdInf"});
            ASSERT_NE(mandat, nullptr);
            Ordre(mandat,
                  {QStringLiteral("MndtId"), QStringLiteral("DtOfSgntr"), QStringLiteral("AmdmntInd"), QStringLiteral("AmdmntInfDtls?")});
            // The amendment details go with the indicator: "true" without them fails, and so does
            // "false" with them.
            EXPECT_EQ(mandat->Enfant(u"AmdmntInfDtls") != nullptr, mandat->Valeur({u"AmdmntInd"}) == u"true");
            EXPECT_EQ(d->Enfant(u"InstdAmt")->Attribut(u"Ccy"), u"EUR");
            ++nb;
            somme += Montant(d->Valeur({u"InstdAmt"}));
        }
        // The declared count and sum are compared with those recounted from the debits: 120.00 and
        // 80.50 require NbOfTxs 2 and CtrlSum 200.50.
        EXPECT_EQ(bloc->Valeur({u"NbOfTxs"}), QString::number(nb));
        EXPECT_EQ(Montant(bloc->Valeur({u"CtrlSum"})), somme);
        nbTotal += nb;
        sommeTotale += somme;
    }
    // The header covers the whole file: if a second block holds one debit of 50.00, it must
    // announce 3 and 250.50.
    EXPECT_EQ(tete->Valeur({u"NbOfTxs"}), QString::number(nbTotal));
    EXPECT_EQ(Montant(tete->Valeur({u"CtrlSum"})), sommeTotale);
    // A set drops duplicates, so the sizes are equal only when each block has an identifier of its
    // own.
    EXPECT_EQ(QSet<QString>(idsBlocs.begin(), idsBlocs.end()).size(), idsBlocs.size());

    // Every text of the SEPA set, within its length.
    static const QRegularExpression jeu(QStringLiteral("^[A-Za-z0-9 '()+,\\-./:?]*$"));
    QStringList textes;
    Feuilles(doc.get(), textes);
    // An empty text passes this test, which is why the identifiers below are also required to be
    // non-empty.
    for (const QString& t : textes)
        EXPECT_TRUE(jeu.match(t).hasMatch()) << t.toStdString();
    for (TxNoeudXml* n : Descendants(doc.get(), u"Nm"))
        EXPECT_LE(n->Texte.size(), 70);
    for (TxNoeudXml* n : Descendants(doc.get(), u"Ustrd"))
        EXPECT_LE(n->Texte.size(), 140);
    for (const char* id : {"MsgId", "PmtInfId", "EndToEndId", "MndtId"})
        for (TxNoeudXml* n : Descendants(doc.get(), QString::fromLatin1(id)))
            EXPECT_TRUE(!n->Texte.isEmpty() && n->Texte.size() <= 35) << id;
}

QString EcrireFichier(const QString& dossier, const QString& nom, const QString& texte)
{
    const QString chemin = QDir(dossier).filePath(nom);
    // The file is closed when f is destroyed on return, so the content is written out before the
    // caller uses the path.
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte.toUtf8());
    return chemin;
}

// Returns -1 when the program is not installed, after ControleDisponible has been told, and leaves
// sortie untouched; otherwise returns what Lancer gives. A caller must handle -1 before it reads
// the result as a verdict on the file.
int Xmllint(const QStringList& arguments, QString& sortie)
{
    const QString programme = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ControleDisponible(!programme.isEmpty(), "xmllint", "paquet libxml2-utils : tools/preparer.sh");
    return programme.isEmpty() ? -1 : Lancer(programme, arguments, sortie);
}

// The schema of credit transfers; direct debits are the pain.008 message, which VerifierPain008
// checks by hand.
QString SchemaPain001()
{
    return Normes() + QStringLiteral("/sepa/EPC132-08_2023_V1.0_pain.001.001.09.xsd");
}

} // namespace zov::test
