/*
 * Checks how custom fields, described by TxZone, take typed text, bring values to a standard form,
 * display them, and store them in ZS_ columns of business tables. The first group of tests needs
 * no database: it builds a TxZone in memory and passes it with a value to the static functions of
 * TxZones. The ValeursEnBase group creates real fields and one stock row in SetUp, then writes and
 * reads through TxZones and compares the outcome with direct SQL. Those tests reach the fields by
 * index in FZones, so the creation order in SetUp is part of what they rely on. A last test covers
 * the settings a list column gets from its type alone.
 */
#include "core/FormatNombre.h"
#include "core/Zones.h"
#include "tests/support/BaseDeTest.h"

#include <QDate>

using namespace zov;

namespace {

// Builds a field in memory, with no database row behind it. Vider runs first so that settings not
// assigned here start from the cleared state; a test then sets just the limits or options it is
// about. The label is decoded as UTF-8 because some callers pass accented text such as "Qté",
// while the type codes are plain Latin-1.
TxZone Zone(const char* type, const char* libelle = "Montant", int decimales = 2)
{
    TxZone z;
    z.Vider();
    z.Nom = QStringLiteral("Z");
    z.Colonne = QStringLiteral("ZS_Z");
    z.TypeZone = QString::fromLatin1(type);
    z.Libelle = QString::fromUtf8(libelle);
    z.Decimales = decimales;
    return z;
}

// The optional hour lets a case feed in a time of day and check that a DATE field drops it:
// Date(2024, 3, 7, 15) must come out equal to Date(2024, 3, 7).
QVariant Date(int a, int m, int j, int h = 0) { return QVariant::fromValue(DateHeure::Depuis(a, m, j, h)); }

// Typed numbers accept a comma or a point as decimal mark, and a plain, no-break or narrow
// no-break space between thousands. Mixing point and comma is refused, so "1.234,5" is not read as
// 1234.5. The result is rounded to the field's 2 decimals with halves going away from zero:
// "-2,345" gives -2.35. "1e999" is refused because it exceeds the range of a double.
TEST(ValeursZones, LesNombresTapes)
{
    const TxZone z = Zone("NOMBRE");
    const struct {
        QString Texte;
        bool Accepte;
        double Valeur;
    } cas[] = {
        {QStringLiteral("1 234,567"), true, 1234.57},
        {QStringLiteral("1\u00A0234,567"), true, 1234.57},
        {QStringLiteral("1\u202F234,567"), true, 1234.57},
        {QStringLiteral("1.5"), true, 1.5},
        {QStringLiteral(" 1,5 "), true, 1.5},
        {QStringLiteral("-2,345"), true, -2.35},
        {QStringLiteral("1.234,5"), false, 0},
        {QStringLiteral("12abc"), false, 0},
        {QStringLiteral("1e999"), false, 0},
        {QStringLiteral(","), false, 0},
    };
    for (const auto& c : cas) {
        QVariant v;
        QString m;
        EXPECT_EQ(TxZones::ValeurSaisie(z, c.Texte, v, m), c.Accepte) << c.Texte.toStdString();
        if (c.Accepte) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.Valeur) << c.Texte.toStdString();
            EXPECT_TRUE(m.isEmpty());
        } else {
            EXPECT_EQ(m, u"« Montant » : un nombre est attendu.") << c.Texte.toStdString();
            // A refusal must leave the output value null, so a caller cannot pick up a half-read
            // number.
            EXPECT_FALSE(v.isValid());
        }
    }
    // Both outputs start out filled to prove that blank input resets them. Blank text is accepted
    // and means "no value", so the old 3 and the old message must be gone.
    QVariant v = 3;
    QString m = QStringLiteral("x");
    EXPECT_TRUE(TxZones::ValeurSaisie(z, QStringLiteral("  "), v, m));
    EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(m.isEmpty());
}

// Normaliser turns values from any source (typed text, numbers, QDate, Monnaie) into the one form
// a field type uses. Text is trimmed before the case rule applies, which is why "  dupont  " still
// gets its capital. PREMIERE raises just the first letter of the whole text, not of each word:
// "élise martin" becomes "Élise martin". Blank text and an empty DateHeure become null.
TEST(ValeursZones, LaFormeNormale)
{
    TxZone deux = Zone("NOMBRE");
    TxZone zero = Zone("NOMBRE", "Qté", 0);
    TxZone date = Zone("DATE");
    TxZone oui = Zone("OUI_NON");
    TxZone premiere = Zone("TEXTE");
    premiere.Majuscules = QStringLiteral("PREMIERE");
    TxZone toutes = Zone("TEXTE");
    toutes.Majuscules = QStringLiteral("TOUTES");
    TxZone choix = Zone("CHOIX");
    choix.Majuscules = QStringLiteral("TOUTES");
    // The zones are held by pointer, so the variables above must outlive the table. The case 1.005
    // to 1.01 matters because a double stores 1.005 slightly below that value; rounding the raw
    // binary number would give 1.00. With 0 decimals, 0.5 and -0.5 give 1 and -1, so halves move
    // away from zero on both sides.
    const struct {
        const TxZone* Z;
        QVariant Entree;
        QVariant Attendu;
    } cas[] = {
        {&deux, 2.345, 2.35},
        {&deux, -2.345, -2.35},
        {&deux, 1.005, 1.01},
        {&deux, QStringLiteral("3,14159"), 3.14},
        {&deux, QStringLiteral("  "), QVariant()},
        {&deux, QVariant::fromValue(Monnaie::DepuisDouble(12.3456)), 12.35},
        {&zero, 0.5, 1.0},
        {&zero, -0.5, -1.0},
        {&date, Date(2024, 3, 7, 15), Date(2024, 3, 7)},
        {&date, QDate(2024, 3, 7), Date(2024, 3, 7)},
        {&date, QStringLiteral("07/03/2024"), Date(2024, 3, 7)},
        {&date, QVariant::fromValue(DateHeure()), QVariant()},
        {&date, QStringLiteral(" "), QVariant()},
        {&oui, true, true},
        {&oui, QStringLiteral("Non"), false},
        {&oui, 1, true},
        {&premiere, QStringLiteral("  dupont  "), QStringLiteral("Dupont")},
        {&premiere, QStringLiteral("élise martin"), QStringLiteral("Élise martin")},
        {&toutes, QStringLiteral(" dupont "), QStringLiteral("DUPONT")},
        {&toutes, QStringLiteral("   "), QVariant()},
        {&choix, QStringLiteral(" rouge "), QStringLiteral("ROUGE")},
        {&premiere, QVariant(), QVariant()},
    };
    for (const auto& c : cas) {
        const QVariant v = TxZones::Normaliser(*c.Z, c.Entree);
        EXPECT_EQ(v.isValid(), c.Attendu.isValid()) << c.Z->TypeZone.toStdString() << " " << c.Entree.toString().toStdString();
        // Validity has just been compared; for an expected null there is no content left to check.
        if (!c.Attendu.isValid())
            continue;
        if (c.Attendu.metaType().id() == QMetaType::Double) {
            EXPECT_EQ(v.metaType().id(), QMetaType::Double);
            EXPECT_DOUBLE_EQ(v.toDouble(), c.Attendu.toDouble()) << c.Entree.toString().toStdString();
        } else if (c.Attendu.metaType().id() == qMetaTypeId<DateHeure>()) {
            EXPECT_EQ(v.value<DateHeure>(), c.Attendu.value<DateHeure>()) << c.Entree.toString().toStdString();
        } else {
            EXPECT_EQ(v, c.Attendu) << c.Entree.toString().toStdString();
        }
    }
    // A value that is not of its kind is refused, not guessed.
    EXPECT_THROW(TxZones::Normaliser(deux, QStringLiteral("beaucoup")), EZov);
    EXPECT_THROW(TxZones::Normaliser(date, QStringLiteral("demain")), EZov);
    EXPECT_THROW(TxZones::Normaliser(oui, QStringLiteral("peut-être")), EZov);
    // An unknown field type yields null instead of an exception, unlike a bad value in a known
    // type.
    EXPECT_FALSE(TxZones::Normaliser(Zone("INCONNU"), QStringLiteral("x")).isValid());
}

// ValeurSaisie normalises first and applies the field's rules to the result. So " Marc " passes a
// length limit of 5, having 4 letters once trimmed, and "1000,004" passes a maximum of 1000, being
// rounded to 1000.00, whereas "1000,01" stays above it.
TEST(ValeursZones, LesControles)
{
    TxZone nom = Zone("TEXTE", "Nom");
    nom.Longueur = 5;
    nom.Obligatoire = true;
    TxZone garanti = Zone("OUI_NON", "Garanti");
    // Even when mandatory, a yes/no field accepts empty input and returns null without a message;
    // the first garanti case and the last line of this test both hold that rule.
    garanti.Obligatoire = true;
    TxZone qte = Zone("NOMBRE", "Qté", 2);
    qte.AvecMinimum = true;
    qte.Minimum = 1.5;
    qte.AvecMaximum = true;
    qte.Maximum = 1000;
    TxZone couleur = Zone("CHOIX", "Couleur");
    // Choices are separated by line breaks, so one choice may contain spaces. Matching ignores
    // case and the value returned has the spelling of the list: "vert CLAIR" becomes "Vert clair".
    couleur.Choix = QStringLiteral("Rouge\nVert clair");
    const struct {
        const TxZone* Z;
        QString Texte;
        const char* Message;
        QVariant Valeur;
    } cas[] = {
        {&nom, QStringLiteral("   "), "« Nom » est obligatoire.", QVariant()},
        {&nom, QStringLiteral("Dupond"), "« Nom » : 5 caractères au plus.", QVariant()},
        {&nom, QStringLiteral(" Marc "), "", QStringLiteral("Marc")},
        {&garanti, QString(), "", QVariant()},
        {&garanti, QStringLiteral("X"), "", true},
        {&garanti, QStringLiteral("Vrai"), "", true},
        {&garanti, QStringLiteral("1"), "", true},
        {&garanti, QStringLiteral("yes"), "", true},
        {&garanti, QStringLiteral("FAUX"), "", false},
        {&garanti, QStringLiteral("n"), "", false},
        {&garanti, QStringLiteral("peut-être"), "« Garanti » : Oui ou Non.", QVariant()},
        {&qte, QStringLiteral("1,4"), "« Qté » : au moins 1,5.", QVariant()},
        {&qte, QStringLiteral("1000,01"), "« Qté » : au plus 1000.", QVariant()},
        {&qte, QStringLiteral("1000,004"), "", 1000.0},
        {&couleur, QStringLiteral("vert CLAIR"), "", QStringLiteral("Vert clair")},
        {&couleur, QStringLiteral("Bleu"), "« Couleur » : la valeur « Bleu » n'est pas dans la liste.", QVariant()},
    };
    for (const auto& c : cas) {
        QVariant v;
        QString m;
        const bool ok = TxZones::ValeurSaisie(*c.Z, c.Texte, v, m);
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Texte.toStdString();
        // Success and an empty message must go together, so callers may test either one.
        EXPECT_EQ(ok, m.isEmpty());
        if (ok && c.Valeur.isValid()) {
            EXPECT_EQ(v, c.Valeur) << c.Texte.toStdString();
        } else {
            // Reached for refusals and also for accepted input that means "no value"; in both
            // cases the output must be null.
            EXPECT_FALSE(v.isValid()) << c.Texte.toStdString();
        }
    }
    QString m;
    // Controler takes a value and returns a verdict and a message, with no converted value. It
    // accepts text too, and "abc" gets the same message as typed input.
    EXPECT_FALSE(TxZones::Controler(qte, QStringLiteral("abc"), m));
    EXPECT_EQ(m, u"« Qté » : un nombre est attendu.");
    EXPECT_TRUE(TxZones::Controler(garanti, QVariant(), m));
}

// Dates are read day first. "7/3/24" shows that single digits and a two-digit year are accepted,
// with 24 read as 2024. An invalid QDate in the table marks input that must be refused: a day that
// does not exist, ISO order, a three-digit year or letters.
TEST(ValeursZones, LesDatesTapees)
{
    const TxZone z = Zone("DATE", "Livrée le");
    // "01/02" has no year and takes the current one, so the expected date must be computed when
    // the test runs.
    const int an = QDate::currentDate().year();
    const struct {
        const char* Texte;
        QDate Date;
    } cas[] = {
        {"07/03/2024", QDate(2024, 3, 7)}, {"7/3/24", QDate(2024, 3, 7)}, {"01/02", QDate(an, 2, 1)},
        {"31/02/2024", QDate()},           {"2024-03-07", QDate()},       {"07/03/202", QDate()},
        {"aa/bb/cccc", QDate()},
    };
    for (const auto& c : cas) {
        QVariant v;
        QString m;
        const bool ok = TxZones::ValeurSaisie(z, QString::fromLatin1(c.Texte), v, m);
        EXPECT_EQ(ok, c.Date.isValid()) << c.Texte;
        if (ok) {
            EXPECT_EQ(v.value<DateHeure>().VersDate(), c.Date) << c.Texte;
        } else {
            EXPECT_EQ(m, u"« Livrée le » : une date est attendue (jj/mm/aaaa).");
        }
    }
}

TEST(ValeursZones, LeTexteAffiche)
{
    // The expected text uses the program's own separator constant, because the character between
    // thousands is not an ordinary space and would be hard to tell apart in a literal.
    const QString nbsp = QString(QChar(SeparateurMilliers));
    TxZone deux = Zone("NOMBRE");
    TxZone blanc = Zone("NOMBRE", "x", 0);
    // BlancSiZero shows zero as empty text. The value 0.5 is normalised to 1 before display in the
    // table below, so it appears as "1" and not as a blank.
    blanc.BlancSiZero = true;
    const struct {
        TxZone Z;
        QVariant V;
        QString Texte;
    } cas[] = {
        {deux, 1234.5, QStringLiteral("1") + nbsp + QStringLiteral("234,50")},
        {deux, QVariant(), QString()},
        {blanc, 0.0, QString()},
        {blanc, TxZones::Normaliser(blanc, 0.5), QStringLiteral("1")},
        {Zone("DATE"), Date(2024, 3, 7, 10), QStringLiteral("07/03/2024")},
        {Zone("OUI_NON"), true, QStringLiteral("Oui")},
        {Zone("OUI_NON"), false, QStringLiteral("Non")},
        {Zone("TEXTE"), QStringLiteral("abc"), QStringLiteral("abc")},
        {Zone("TEXTE"), QStringLiteral("   "), QString()},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxZones::TexteValeur(c.Z, c.V), c.Texte) << c.Z.TypeZone.toStdString();
}

// Values kept by name use a trimmed, upper-case name as key. " couleur " and "COULEUR" are thus
// one entry, the second call replaces the value of the first, and the list holds 2 elements after
// three calls.
TEST(ValeursZones, LesValeursParNom)
{
    TxValeursZones v;
    TxZones::PoserValeur(v, QStringLiteral(" couleur "), QStringLiteral("Rouge"));
    TxZones::PoserValeur(v, QStringLiteral("COULEUR"), QStringLiteral("Vert"));
    TxZones::PoserValeur(v, QStringLiteral("poids"), 2.5);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].Nom, u"COULEUR");
    EXPECT_EQ(TxZones::Valeur(v, QStringLiteral("Couleur")), QVariant(QStringLiteral("Vert")));
    EXPECT_FALSE(TxZones::Valeur(v, QStringLiteral("AUTRE")).isValid());
    TxZone a = Zone("TEXTE");
    a.Nom = QStringLiteral("POIDS");
    TxZone b = Zone("TEXTE");
    b.Nom = QStringLiteral("ABSENT");
    // The result follows the order of the zones given, with one element per zone and null where no
    // value has that name. The value is returned as it was stored: 2.5 stays a number although the
    // zone asking for it is a TEXTE.
    const QVariantList l = TxZones::ValeursDesZones({a, b}, v);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QVariant(2.5));
    EXPECT_FALSE(l[1].isValid());
    EXPECT_TRUE(TxZones::ValeurVide(QVariant()));
    EXPECT_TRUE(TxZones::ValeurVide(QStringLiteral(" \t")));
    // Zero and false are real answers and must not count as empty; otherwise a quantity of 0 or a
    // "Non" would be taken for a missing value.
    EXPECT_FALSE(TxZones::ValeurVide(0));
    EXPECT_FALSE(TxZones::ValeurVide(false));
    EXPECT_EQ(TxZones::EmplacementPiece(true), u"PIECE_ACHAT");
    EXPECT_EQ(TxZones::EmplacementPiece(false), u"PIECE_VENTE");
    EXPECT_EQ(TxZones::EmplacementLigne(true), u"PIECE_ACHAT_LIGNE");
    EXPECT_EQ(TxZones::EmplacementLigne(false), u"PIECE_VENTE_LIGNE");
}

// --- In a dossier

TxZone CreerValeursZones(const QString& emplacement, const QString& nom, const QString& type, int decimales = 0)
{
    // Starts from the placement's new-field defaults. Once Creer has run, the tests address the
    // column in SQL as ZS_ followed by the name, such as ZS_NOTE. The zone is returned after
    // Creer, so callers hold it as that call left it and can pass it on to Ecrire or Modifier.
    TxZone z = TxZones::Nouvelle(emplacement);
    z.Nom = nom;
    z.Libelle = nom;
    z.TypeZone = type;
    z.Decimales = decimales;
    // The counter is static and keeps rising from one test to the next. Tests may rely on the
    // relative order of fields, not on a particular number.
    static int32_t ordre = 0;
    z.Ordre = ++ordre; // lists follow the creation order
    if (type == u"CHOIX")
        z.Choix = QStringLiteral("Rouge\nVert");
    TxZones::Creer(z);
    return z;
}

// The statement must end with RETURNING and give the new id as its first column, since that is the
// column read here. The id is copied out inside the transaction, while the query still exists.
qint64 Inserer(const QString& sql, const QVariantList& p = {})
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(sql);
        q->LierPositions(p);
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Reads a Firebird context variable of the current transaction. Such variables disappear with
// their transaction, so a mark set by a caller can be seen only from inside that same transaction.
// An unset variable comes back as the text "NULL".
QString Contexte(const char* nom)
{
    return Connexion().ScalaireChaine(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', '%1') FROM RDB$DATABASE").arg(QLatin1String(nom)),
                                      {}, QStringLiteral("NULL"));
}

// Gives each database test five fields on PIECE_STOCK and one stock row. FZones holds NOTE, POIDS,
// LIVRE_LE, URGENT and TEINTE at indexes 0 to 4, one per field type; inserting a field in the
// middle would shift the indexes used in the tests.
class ValeursEnBase : public zov::test::TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // A skip raised in the base SetUp ends that function but not this one. Without the return,
        // the code below would go on to use the database.
        if (IsSkipped())
            return;
        FZones = {CreerValeursZones(QStringLiteral("PIECE_STOCK"), QStringLiteral("NOTE"), QStringLiteral("TEXTE")),
                  CreerValeursZones(QStringLiteral("PIECE_STOCK"), QStringLiteral("POIDS"), QStringLiteral("NOMBRE"), 2),
                  CreerValeursZones(QStringLiteral("PIECE_STOCK"), QStringLiteral("LIVRE_LE"), QStringLiteral("DATE")),
                  CreerValeursZones(QStringLiteral("PIECE_STOCK"), QStringLiteral("URGENT"), QStringLiteral("OUI_NON")),
                  CreerValeursZones(QStringLiteral("PIECE_STOCK"), QStringLiteral("TEINTE"), QStringLiteral("CHOIX"))};
        // The row starts at version 4, a chosen value, so the tests can tell an untouched version
        // (4) from one raised by an ordinary update (5).
        FId = Inserer(QStringLiteral("INSERT INTO PIECES_STOCK (VERSION_LIGNE) VALUES (4) RETURNING ID_PIECE"));
    }
    // The fallback -1 differs from both versions expected in the tests, so a missing row shows up
    // as a failure.
    int Version() { return Connexion().ScalaireEntier(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_STOCK WHERE ID_PIECE = ?"), {FId}, -1); }
    QVector<TxZone> FZones;
    qint64 FId = 0;
};

// Ecrire normalises before storing: the note is trimmed, -2.345 becomes -2.35 and the hour 15 is
// dropped. The placement name may be in lower case. Writing field values must leave VERSION_LIGNE
// alone, whereas a plain UPDATE of the same column raises it from 4 to 5.
TEST_P(ValeursEnBase, EcrireNeChangePasLaVersionDeLaLigne)
{
    const QVariantList valeurs{QStringLiteral("  à livrer "), -2.345, Date(2024, 3, 7, 15), true, QStringLiteral("vert")};
    TxZones::Ecrire(QStringLiteral("piece_stock"), FId, FZones, valeurs);
    Connexion().DansTransaction([&] {
        EXPECT_EQ(Version(), 4);
        EXPECT_EQ(Contexte("ZOV_SANS_VERSION"), u"NULL");
        EXPECT_EQ(Contexte("ZOV_AUDIT_LOT"), u"NULL");
    });
    const QVariantList lues = TxZones::LireValeurs(QStringLiteral("PIECE_STOCK"), FId, FZones);
    ASSERT_EQ(lues.size(), 5);
    EXPECT_EQ(lues[0], QVariant(QStringLiteral("à livrer")));
    EXPECT_DOUBLE_EQ(lues[1].toDouble(), -2.35);
    EXPECT_EQ(lues[2].value<DateHeure>(), DateHeure::Depuis(2024, 3, 7));
    EXPECT_EQ(lues[3], QVariant(true));
    EXPECT_EQ(lues[4], QVariant(QStringLiteral("vert"))); // stored as given: callers check first

    // An ordinary update still raises the version afterwards.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("UPDATE PIECES_STOCK SET ZS_NOTE = 'x' WHERE ID_PIECE = ?"), {FId}); });
    EXPECT_EQ(Version(), 5);

    // Nulls clear the columns.
    TxZones::Ecrire(QStringLiteral("PIECE_STOCK"), FId, FZones, QVariantList{QVariant(), QStringLiteral(" "), QVariant(), QVariant(), QVariant()});
    for (const QVariant& v : TxZones::LireValeurs(QStringLiteral("PIECE_STOCK"), FId, FZones))
        EXPECT_FALSE(v.isValid());
    EXPECT_EQ(Version(), 5);
}

// When the caller has already set an audit batch mark, Ecrire must leave it as it was, while its
// own ZOV_SANS_VERSION mark must be gone on return. The write and both reads share one
// transaction, as the marks live no longer than that.
TEST_P(ValeursEnBase, LaMarqueDeLotDeLAppelantResteEnPlace)
{
    Connexion().DansTransaction([&] {
        Connexion().Attachement().PoserContexte(Connexion().Transaction(), QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"),
                                                QStringLiteral("IMPORT"));
        TxZones::Ecrire(QStringLiteral("PIECE_STOCK"), FId, {FZones[0]}, {QStringLiteral("lot")});
        EXPECT_EQ(Contexte("ZOV_AUDIT_LOT"), u"IMPORT");
        EXPECT_EQ(Contexte("ZOV_SANS_VERSION"), u"NULL");
    });
}

TEST_P(ValeursEnBase, EcrireRefuseSansRienEcrire)
{
    // COALESCE turns NULL into "vide", so a note that was never written can be told from an empty
    // one.
    auto note = [&] {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(ZS_NOTE, 'vide') FROM PIECES_STOCK WHERE ID_PIECE = ?"), {FId}, QString());
    };
    const QVector<TxZone> deux{FZones[0], FZones[1]};
    try {
        TxZones::Ecrire(QStringLiteral("PIECE_STOCK"), FId, deux, {QStringLiteral("a"), 1.0, 2.0});
        ADD_FAILURE();
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), u"Zones et valeurs : nombres différents.");
    }
    // The first value is good and the second is not. The note must still read "vide" afterwards,
    // which proves that all values are checked before the first column is written.
    EXPECT_THROW(TxZones::Ecrire(QStringLiteral("PIECE_STOCK"), FId, deux, {QStringLiteral("a"), QStringLiteral("beaucoup")}), EZov);
    EXPECT_THROW(TxZones::Ecrire(QStringLiteral("AILLEURS"), FId, deux, {QStringLiteral("a"), 1.0}), EZov);
    EXPECT_EQ(note(), u"vide");
    // Id 0 or an empty list of zones means there is nothing to write, and Ecrire returns before it
    // looks at the placement. That is why the unknown AILLEURS raises nothing here but does with a
    // real id.
    EXPECT_NO_THROW(TxZones::Ecrire(QStringLiteral("AILLEURS"), 0, deux, {QStringLiteral("a"), 1.0}));
    EXPECT_NO_THROW(TxZones::Ecrire(QStringLiteral("AILLEURS"), FId, {}, {}));
    EXPECT_EQ(note(), u"vide");
    // Nothing to read: no placement check either.
    EXPECT_EQ(TxZones::LireValeurs(QStringLiteral("AILLEURS"), 0, deux).size(), 2);
    EXPECT_THROW(TxZones::LireValeurs(QStringLiteral("AILLEURS"), FId, deux), EZov);
}

// LireValeursDe reads the field values of all lines of one document in a single call, keyed by
// line id. Document 5 has two lines; the line of document 6 is there to prove that the filter
// works.
TEST_P(ValeursEnBase, LesLignesDUnDocument)
{
    const TxZone ref = CreerValeursZones(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("REF"), QStringLiteral("TEXTE"));
    const TxZone qte = CreerValeursZones(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("QTE"), QStringLiteral("NOMBRE"), 1);
    const qint64 l1 = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ZS_REF, ZS_QTE) VALUES (5, 'A1', 2.5) RETURNING ID_LIGNE"));
    const qint64 l2 = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ZS_REF) VALUES (5, 'B2') RETURNING ID_LIGNE"));
    Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ZS_REF) VALUES (6, 'C3') RETURNING ID_LIGNE"));
    const QHash<qint64, TxValeursZones> d =
        TxZones::LireValeursDe(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("ID_PIECE"), 5, {ref, qte});
    ASSERT_EQ(d.size(), 2);
    ASSERT_EQ(d[l1].size(), 2);
    EXPECT_EQ(TxZones::Valeur(d[l1], QStringLiteral("ref")), QVariant(QStringLiteral("A1")));
    EXPECT_DOUBLE_EQ(TxZones::Valeur(d[l1], QStringLiteral("QTE")).toDouble(), 2.5);
    ASSERT_EQ(d[l2].size(), 1); // a NULL column gives no element
    EXPECT_TRUE(TxZones::LireValeursDe(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("ID_PIECE"), 0, {ref}).isEmpty());
    // The parent column must be a plain name; an expression in its place raises EZov.
    EXPECT_THROW(TxZones::LireValeursDe(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("ID_PIECE = 5 OR 1"), 5, {ref}), EZov);
}

// A new document line copies an article's value when its own placement has a field with the same
// name and the same type. COULEUR is TEXTE on both the article and the sales line, so it is
// copied; on the purchase line it is a CHOIX and is left out.
TEST_P(ValeursEnBase, UneLigneNeuvePrendLesValeursDeSonArticle)
{
    CreerValeursZones(QStringLiteral("ARTICLE"), QStringLiteral("COULEUR"), QStringLiteral("TEXTE"));
    CreerValeursZones(QStringLiteral("ARTICLE"), QStringLiteral("TAILLE"), QStringLiteral("TEXTE"));
    CreerValeursZones(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("COULEUR"), QStringLiteral("TEXTE"));
    CreerValeursZones(QStringLiteral("PIECE_VENTE_LIGNE"), QStringLiteral("TAILLE"), QStringLiteral("TEXTE"));
    CreerValeursZones(QStringLiteral("PIECE_ACHAT_LIGNE"), QStringLiteral("COULEUR"), QStringLiteral("CHOIX"));
    const qint64 article = Inserer(QStringLiteral("INSERT INTO ARTICLES (ZS_COULEUR) VALUES ('Rouge') RETURNING ID_ARTICLE"));
    const TxValeursZones v = TxZones::ValeursDeLArticle(article, QStringLiteral("PIECE_VENTE_LIGNE"));
    ASSERT_EQ(v.size(), 1); // the empty size is not copied
    EXPECT_EQ(v[0].Nom, u"COULEUR");
    EXPECT_EQ(v[0].Valeur, QVariant(QStringLiteral("Rouge")));
    EXPECT_TRUE(TxZones::ValeursDeLArticle(article, QStringLiteral("PIECE_ACHAT_LIGNE")).isEmpty()); // a CHOIX is another kind
    EXPECT_TRUE(TxZones::ValeursDeLArticle(0, QStringLiteral("PIECE_VENTE_LIGNE")).isEmpty());
}

TEST_P(ValeursEnBase, LesListesMontrentLesZones)
{
    // The second half of the query adds a row with id -1 that has no match in PIECES_STOCK, to
    // show what the join does with such a row.
    const QString base = QStringLiteral("SELECT P.ID_PIECE, P.VERSION_LIGNE FROM PIECES_STOCK P "
                                        "UNION ALL SELECT CAST(-1 AS BIGINT), 0 FROM RDB$DATABASE");
    // A placement without fields gets its query back unchanged.
    EXPECT_EQ(TxZones::SqlAvecZones(QStringLiteral("DEPOT"), base, {}, true), base);
    TxZones::Ecrire(QStringLiteral("PIECE_STOCK"), FId, {FZones[0]}, {QStringLiteral("note")});
    const QString sql = TxZones::SqlAvecZones(QStringLiteral("PIECE_STOCK"), base, {}, true);
    EXPECT_TRUE(sql.startsWith(u"SELECT X.*, T.ZS_NOTE, T.ZS_POIDS, T.ZS_LIVRE_LE, T.ZS_URGENT, T.ZS_TEINTE FROM ("));
    int lignes = 0;
    Connexion().DansTransaction([&] {
        // Sorting by position works because X.* comes first in the wrapped query, which makes
        // ID_PIECE column 1.
        auto q = Connexion().Requete(sql + QStringLiteral(" ORDER BY 1"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant(), ++lignes) {
            const bool orpheline = q->Champ(QStringLiteral("ID_PIECE")).Entier64() == -1;
            // The note is null exactly on the row with no match, because the stock row was given
            // one above. POIDS is null on both rows since it was never written.
            EXPECT_EQ(q->Champ(QStringLiteral("ZS_NOTE")).EstNull(), orpheline);
            EXPECT_TRUE(q->Champ(QStringLiteral("ZS_POIDS")).EstNull());
        }
    });
    EXPECT_EQ(lignes, 2); // the row without a match is kept
    Connexion().DansTransaction([&] {
        // With the last argument false, rows without a match are dropped, so 1 row is left of the
        // 2.
        auto q = Connexion().Requete(TxZones::SqlAvecZones(QStringLiteral("PIECE_STOCK"), base, {}, false));
        int n = 0;
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            ++n;
        EXPECT_EQ(n, 1);
    });

    // The text begins with a comma so that it can be appended directly to an existing select list.
    EXPECT_EQ(TxZones::ColonnesSql(QStringLiteral("PIECE_STOCK"), QStringLiteral("S"), {}),
              u", S.ZS_NOTE, S.ZS_POIDS, S.ZS_LIVRE_LE, S.ZS_URGENT, S.ZS_TEINTE");
    EXPECT_THROW(TxZones::ColonnesSql(QStringLiteral("PIECE_STOCK"), QStringLiteral("S; --"), {}), EZov);
    EXPECT_EQ(TxZones::Colonnes(QStringLiteral("PIECE_STOCK"), {}).size(), 5);

    // A copy is changed and saved, so ColonnesListe must take EnColonne from the stored
    // definition. That is why ZS_POIDS alone is expected to be visible.
    TxZone poids = FZones[1];
    poids.EnColonne = true;
    TxZones::Modifier(poids);
    const auto colonnes = TxZones::ColonnesListe(QStringLiteral("PIECE_STOCK"), QStringLiteral("Zones"), {});
    ASSERT_EQ(colonnes.size(), 5u);
    const struct {
        const char* Nom;
        TxTypeColonne Type;
        bool Totalisable;
        bool Visible;
        TxAlignement Alignement;
    } attendu[] = {
        {"ZS_NOTE", tcTexte, false, false, alGauche},   {"ZS_POIDS", tcDecimal, true, true, alDroite},
        {"ZS_LIVRE_LE", tcDate, false, false, alCentre}, {"ZS_URGENT", tcBooleen, false, false, alCentre},
        {"ZS_TEINTE", tcTexte, false, false, alGauche},
    };
    for (size_t i = 0; i < colonnes.size(); ++i) {
        const TxColonneListe& c = *colonnes[i];
        EXPECT_EQ(c.Nom, QLatin1String(attendu[i].Nom));
        EXPECT_EQ(c.TypeColonne, attendu[i].Type) << attendu[i].Nom;
        EXPECT_EQ(c.Totalisable, attendu[i].Totalisable) << attendu[i].Nom;
        EXPECT_EQ(c.Visible, attendu[i].Visible) << attendu[i].Nom;
        EXPECT_EQ(c.Alignement, attendu[i].Alignement) << attendu[i].Nom;
        EXPECT_EQ(c.Groupe, u"Zones");
        // Columns come back in creation order, so index i refers to the same field in colonnes,
        // attendu and FZones.
        EXPECT_EQ(c.Titre, FZones[int(i)].Libelle);
        EXPECT_EQ(c.TitreCourt, c.Titre);
        EXPECT_EQ(c.Largeur, FZones[int(i)].LargeurColonne());
    }
}

// GoogleTest runs TEST_P bodies only through an instantiation, so the database tests above depend
// on this line.
ZOV_INSTANCIER_MODES(ValeursEnBase);

// The constructor derives alignment and totalling from the column type: numbers go right, dates
// and booleans are centred, text goes left. Decimals and amounts can be totalled, but integers
// cannot. The short title starts as a copy of the title.
TEST(ColonneListe, CeQueFixeSaCreation)
{
    const struct {
        TxTypeColonne Type;
        TxAlignement Alignement;
        bool Totalisable;
    } cas[] = {{tcTexte, alGauche, false}, {tcEntier, alDroite, false}, {tcDecimal, alDroite, true}, {tcMontant, alDroite, true},
               {tcDate, alCentre, false},  {tcDateHeure, alCentre, false}, {tcBooleen, alCentre, false}};
    for (const auto& c : cas) {
        const TxColonneListe l(QStringLiteral("CODE"), QStringLiteral("Code"), c.Type, 90);
        EXPECT_EQ(l.Alignement, c.Alignement) << int(c.Type);
        EXPECT_EQ(l.Totalisable, c.Totalisable) << int(c.Type);
        EXPECT_TRUE(l.Visible);
        EXPECT_FALSE(l.Protegee);
        EXPECT_EQ(l.Nom, u"CODE");
        EXPECT_EQ(l.TitreCourt, u"Code");
        EXPECT_EQ(l.Largeur, 90);
        EXPECT_TRUE(l.Groupe.isEmpty() && l.Filtre.isEmpty() && !l.MotsDuFiltre);
    }
}

} // namespace
