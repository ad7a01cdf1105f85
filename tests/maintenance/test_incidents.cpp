// The incident record: breadcrumbs, readable report, JSON document and its size.
#include "core/JsonOrdonne.h"
#include "maintenance/Incidents.h"
#include "platform/rtl/Exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace zov;

namespace {

// The ring keeps the process's notes: each case reads only the tail it wrote.
QStringList Textes(const QStringList& fil)
{
    // A note line is an eight-character time and two spaces, so cutting ten characters leaves the
    // bare text, which does not depend on when the case ran.
    QStringList r;
    for (const QString& l : fil)
        r << l.mid(10); // "hh:nn:ss  "
    return r;
}

// The trail keeps the last twenty notes, oldest first: of 25 written here, 6 to 25 remain and
// whatever was noted before is pushed out.
TEST(Incidents, FilDesDernieresActions)
{
    for (int i = 1; i <= 25; ++i)
        NoterAction(QStringLiteral("action %1").arg(i));
    QStringList attendu;
    for (int i = 6; i <= 25; ++i)
        attendu << QStringLiteral("action %1").arg(i);
    EXPECT_EQ(Textes(DernieresActions()), attendu);
    for (int i = 1; i <= 3; ++i)
        NoterAction(QStringLiteral("fin %1").arg(i));
    EXPECT_EQ(Textes(DernieresActions()).mid(17), QStringList({u"fin 1"_qs, u"fin 2"_qs, u"fin 3"_qs}));

    // An empty note still takes a line, the time and its two spaces, so a cut at ten characters
    // holds there too.
    NoterAction(QString());
    const QString dernier = DernieresActions().back();
    EXPECT_EQ(dernier.size(), 10);
    EXPECT_TRUE(QTime::fromString(dernier.left(8), QStringLiteral("HH:mm:ss")).isValid());
    EXPECT_EQ(dernier.mid(8), u"  ");
}

TEST(Incidents, LHeureDuFilEstCelleDeLHorlogeLocale)
{
    // The time is the local clock's when the note was taken, in a zone
    // away from UTC so that neither can pass for the other.
    const QByteArray zone = qgetenv("TZ");
    // In the POSIX form of TZ the sign counts westward, so -05:30 is five and a half hours ahead
    // of UTC: 06:30 UTC reads 12:00.
    qputenv("TZ", "ZOV-05:30");
    const QString debut = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    NoterAction(QStringLiteral("heure locale"));
    const QString fin = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString note = DernieresActions().back();
    // The variable belongs to the whole process, so later cases would inherit the zone. A null
    // value means it was unset, which is not the same as set but empty.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    EXPECT_EQ(note.mid(8), u"  heure locale");
    // Fixed-width times sort as text in time order, but across midnight debut may be 23:59:59 and
    // fin 00:00:00, and the comparison means nothing.
    if (debut <= fin) { // not across midnight
        EXPECT_GE(note.left(8), debut);
        EXPECT_LE(note.left(8), fin);
    }
}

TEST(Incidents, FilSansDechirureEntreFils)
{
    // The trail starts full of well-formed lines: what earlier cases noted
    // must not read as a torn line before the threads have written.
    for (int i = 0; i < 20; ++i)
        NoterAction(QStringLiteral("prêt ").repeated(4));
    std::vector<std::thread> fils;
    // Eight threads write 4000 notes while this one reads. Each note is one pattern repeated four
    // times, so a line can be judged without knowing its writer.
    for (int t = 0; t < 8; ++t)
        fils.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                NoterAction(QStringLiteral("fil %1 note %2 ").arg(t).arg(i).repeated(4));
        });
    bool dechire = false;
    for (int k = 0; k < 200; ++k)
        for (const QString& l : DernieresActions()) {
            const QString t = l.mid(10);
            const QString motif = t.left(t.size() / 4);
            // "fil 3 note 42 " has 14 characters, 56 once repeated, and its first quarter gives
            // back the whole. Cut to 50, it leaves a remainder of 2; a mix of two notes fails the
            // second test.
            dechire |= t.size() % 4 != 0 || motif.repeated(4) != t;
        }
    for (std::thread& f : fils)
        f.join();
    EXPECT_FALSE(dechire);
    EXPECT_EQ(DernieresActions().size(), 20);
}

// Fixed values let the cases compare whole texts. What is left unset here (error class, message,
// trail, stack, annex) is what a case fills in when it needs that section.
TxIncident Nu()
{
    TxIncident i;
    i.Genre = TxGenreIncident::giManuel;
    i.Id = QStringLiteral("20260315-143012-0A1B2C3D");
    // Paris is still on winter time in mid-March, hence the +01:00 expected in the JSON.
    i.Quand = QDateTime(QDate(2026, 3, 15), QTime(14, 30, 12), QTimeZone("Europe/Paris"));
    i.Produit = QStringLiteral("Zov Rorade");
    i.Version = QStringLiteral("1.3.2");
    i.Construction = QStringLiteral("1A2B3C4D");
    i.Langue = QStringLiteral("fr");
    i.Poste = QStringList({u"Système : Debian"_qs, u"Administrateur : non"_qs});
    return i;
}

TEST(Incidents, RapportNu)
{
    const TxIncident i = Nu();
    // A section without content leaves no heading in the readable report, whereas the JSON below
    // keeps its key with an empty string or array.
    EXPECT_EQ(TexteDuRapport(i), QStringLiteral("Zov Rorade 1.3.2\r\nRapport pour le support du 15/03/2026 14:30:12\r\n\r\n"
                                                "Construction : 1A2B3C4D\r\nRéférence : 20260315-143012-0A1B2C3D\r\n"
                                                "Poste :\r\n  Système : Debian\r\n  Administrateur : non\r\n"));
    const QByteArray json = JsonDuRapport(i, QString());
    EXPECT_TRUE(json.startsWith(R"({"format":1,"id":"20260315-143012-0A1B2C3D","produit":"Zov Rorade","version":"1.3.2",)"
                                R"("construction":"1A2B3C4D","genre":"manuel","quand":"2026-03-15T14:30:12.000+01:00","langue":"fr",)"
                                R"("poste":{"nom":"","lignes":["Syst\u00e8me : Debian","Administrateur : non"]},"dossier":"")"))
        << json.constData();
    EXPECT_TRUE(json.endsWith(R"("pile":[],"fil":[],"courriel":"","phrase":"","annexe":""})")) << json.constData();
    EXPECT_FALSE(json.contains("\"texte\""));
    EXPECT_FALSE(json.contains("\"preuve\""));
    for (const char c : json)
        EXPECT_TRUE(uchar(c) >= 32 && uchar(c) < 128);

    TxIncident q = Nu();
    q.Genre = TxGenreIncident::giQuestion;
    q.Texte = QStringLiteral("Où est\nla facture ?");
    q.Preuve = QStringLiteral("p");
    q.Quand = QDateTime(QDate(2026, 7, 1), QTime(8, 0), QTimeZone::utc());
    const QByteArray jq = JsonDuRapport(q, QStringLiteral("a"));
    EXPECT_TRUE(jq.contains(R"("quand":"2026-07-01T08:00:00.000Z")"));
    EXPECT_TRUE(jq.contains(R"("phrase":"","texte":"O\u00f9 est\nla facture ?","preuve":"p","annexe":"a"})")) << jq.constData();
    EXPECT_TRUE(TexteDuRapport(q).contains(u"Question au support du 01/07/2026 08:00:00\r\n\r\nOù est\nla facture ?\r\n\r\n"));
    EXPECT_EQ(QJsonDocument::fromJson(jq).object().value(u"texte").toString(), q.Texte);
}

TEST(Incidents, RapportComplet)
{
    TxIncident i = Nu();
    i.Genre = TxGenreIncident::giException;
    i.Classe = QStringLiteral("EZov");
    i.NomPoste = QStringLiteral("atelier-2");
    i.Fil = QStringList({u"10:00:00  ouvre"_qs});
    i.Pile = QStringList({u"ZovRivura+0x00001234"_qs});
    // The annex goes in as it stands, without the two-space indent of the lists, and gets a
    // closing line end.
    i.Contexte.Annexe = QStringLiteral("ligne 1\r\nligne 2");
    const QString t = TexteDuRapport(i);
    EXPECT_TRUE(t.contains(u"Incident du 15/03/2026 14:30:12"));
    EXPECT_TRUE(t.contains(u"Erreur : EZov\r\nConstruction"));
    EXPECT_TRUE(t.endsWith(u"Poste : atelier-2\r\n  Système : Debian\r\n  Administrateur : non\r\n\r\nLes derniers instants :\r\n"
                           u"  10:00:00  ouvre\r\n\r\nLa pile d'appels (des adresses, que le support traduit) :\r\n"
                           u"  ZovRivura+0x00001234\r\n\r\nJoint par le logiciel :\r\nligne 1\r\nligne 2\r\n"));
}

TEST(Incidents, TailleDuDocumentEnvoye)
{
    TxIncident i = Nu();
    // Each é is escaped to six bytes, 1.2 million in all, so the limit has to be applied to the
    // encoded size. More than 10000 characters kept means over 60000 bytes of annex: the cut is
    // not needlessly short.
    i.Contexte.Annexe = QString(200000, QChar(u'é'));
    const QByteArray j = JsonAEnvoyer(i);
    EXPECT_LE(j.size(), TailleMaxRapport);
    const QString annexe = QJsonDocument::fromJson(j).object().value(u"annexe").toString();
    EXPECT_TRUE(annexe.endsWith(u" […]"));
    EXPECT_GT(annexe.size(), 10000);

    TxIncident gros = Nu();
    // The message alone passes the limit. The annex is then given up whole, and the document is
    // still produced, oversized.
    gros.Message = QString(70000, QChar(u'x'));
    gros.Contexte.Annexe = QStringLiteral("annexe");
    const QByteArray g = JsonAEnvoyer(gros);
    EXPECT_GT(g.size(), TailleMaxRapport);
    EXPECT_EQ(QJsonDocument::fromJson(g).object().value(u"annexe").toString(), QString());
}

TEST(Incidents, NouvelIncidentEtException)
{
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(), QString(), QString(), false});
    // A context supplier that throws must not prevent the incident from being made: its context is
    // simply left empty.
    PoserContexteIncidents([]() -> TxContexteIncident { throw Exception(QStringLiteral("fournisseur en panne")); });
    const TxIncident a = IncidentManuel();
    const TxIncident b = NouvelIncident(TxGenreIncident::giManuel);
    // Eight digits of date, six of time, eight hexadecimal digits and two dashes make 24. The last
    // group separates two incidents of the same second.
    EXPECT_EQ(a.Id.size(), 24);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}-\\d{6}-[0-9A-F]{8}$")).match(a.Id).hasMatch()) << a.Id.toStdString();
    EXPECT_NE(a.Id, b.Id);
    EXPECT_EQ(a.Construction, ConstructionParDefaut());
    EXPECT_EQ(a.Construction.size(), 8); // the build-id of the runner
    EXPECT_TRUE(a.Contexte.Ecran.isEmpty());
    EXPECT_TRUE(a.NomPoste.isEmpty());
    EXPECT_TRUE(a.Poste.value(0).startsWith(u"Système : "));
    EXPECT_TRUE(a.Poste.value(3) == u"Administrateur : non" || a.Poste.value(3) == u"Administrateur : oui");

    // By the time a handler runs, the frames of the throw are unwound, so the capture must be in
    // place before the exception is thrown.
    InstallerCapturePile();
    try {
        throw Exception(QStringLiteral("échec"));
    } catch (const std::exception& e) {
        const TxIncident x = IncidentDepuisException(e);
        EXPECT_EQ(x.Genre, TxGenreIncident::giException);
        EXPECT_EQ(x.Classe, u"Exception");
        EXPECT_EQ(x.Message, u"échec");
        EXPECT_FALSE(x.Pile.isEmpty());
        EXPECT_LE(x.Pile.size(), 32);
        EXPECT_TRUE(x.Pile.value(0).startsWith(u"tests_maintenance+0x")) << x.Pile.value(0).toStdString();
    }
    EXPECT_TRUE(AdresseLisible(reinterpret_cast<const void*>(uintptr_t(0x10))) == u"0x0000000000000010");
    // Both settings outlive the case; left in place, the throwing supplier would serve the next
    // incident made in this process.
    PoserContexteIncidents({});
    PoserConfigIncidents({});
}

TEST(Incidents, EcrivainJsonOrdonne)
{
    TxJsonOrdonne j;
    // Keys come out in the order of the calls, z before a. Inside the array the key argument is
    // null and nothing is written for it.
    j.Objet().Texte(u"z"_qs, u"\"\\\t\x01€"_qs).Entier(u"a"_qs, -3).Tableau(u"t"_qs).Texte(QString(), u"x"_qs).Booleen(QString(), true)
        .FinTableau().Objet(u"o"_qs).FinObjet().FinObjet();
    EXPECT_EQ(j.Document(), QByteArray(R"({"z":"\"\\\t\u0001\u20ac","a":-3,"t":["x",true],"o":{}})"));
}

} // namespace
