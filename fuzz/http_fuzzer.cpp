// Server answers, bytes as they come off the socket (status line, headers,
// body), into the catalogue owner: the catalogue request, a picture download
// and a model download. A loopback server of the harness's own on 127.0.0.1
// answers the three paths with the input's three parts and closes.
#include "fuzz/FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Texture2D.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/DataManager.h"
#include "src/data/ServerConnector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {
constexpr const char* CataloguePath = "/images.xml";
constexpr const char* PicturePath = "/pictures/picture.png";
constexpr const char* ModelPath = "/models/model.png.vox";

// One listening socket for the whole run; every connection gets the answer for
// the path of its request line, then the socket is closed.
class RawServer {
public:
    RawServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;   // a free port
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            Fuzz::Fail("no loopback socket for the server");
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();   // lives as long as the process
    }

    int Port() const { return m_port; }

    void SetAnswers(std::vector<Fuzz::Bytes> answers)
    {
        const std::lock_guard lock(m_mutex);
        m_answers = std::move(answers);
    }

private:
    void Serve()
    {
        for (;;) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            Fuzz::Bytes answer;
            {
                const std::lock_guard lock(m_mutex);
                for (std::size_t i = 0; i < m_answers.size(); ++i)
                    if (request.rfind(std::string("GET ") + Paths()[i] + " ", 0) == 0) answer = m_answers[i];
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t put = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<std::size_t>(put);
            }
            ::shutdown(connection, SHUT_RDWR);
            ::close(connection);
        }
    }

    static const std::array<const char*, 3>& Paths()
    {
        static const std::array<const char*, 3> paths = {CataloguePath, PicturePath, ModelPath};
        return paths;
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::vector<Fuzz::Bytes> m_answers;
};

HeadlessPlatform& Platform()
{
    static std::unique_ptr<HeadlessPlatform> platform = std::make_unique<HeadlessPlatform>();
    return *platform;
}

RawServer& Server()
{
    static RawServer server;
    return server;
}

// The packaged catalogue names the two downloads without packaging them, so both come from the server.
constexpr const char* PackagedCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<ImagesInfo>
  <Version>1</Version>
  <Count>2</Count>
  <Images>
    <ImageInfo><Id>picture</Id><AccessStatus>Free</AccessStatus><Url>pictures/picture.png</Url><Is3D>false</Is3D></ImageInfo>
    <ImageInfo><Id>model</Id><AccessStatus>Free</AccessStatus><Url>models/model.png</Url><Is3D>true</Is3D></ImageInfo>
  </Images>
</ImagesInfo>
)";

// Frames until the requests have answered and a few frames have passed with
// none pending (a routine may start its next request a frame after the last
// answer); the loopback answers on another thread, so a little real time
// passes between frames. Bounded, so a request that never ends is a finding.
void StepUntilQuiet(const std::function<bool()>& answered)
{
    constexpr int QuietFrames = 5;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int quiet = 0; quiet < QuietFrames || !answered();) {
        if (std::chrono::steady_clock::now() > deadline) Fuzz::Fail("a download never answered");
        Platform().Step();
        quiet = Http::PendingCount() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

ImageInfo Entry(const char* id, const char* url, bool is3D)
{
    ImageInfo info(id);
    info.SetUrl(std::string(url));
    info.SetIs3D(is3D);
    return info;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    Fuzz::WriteFile(Fuzz::PackageFolder() / "images.xml",
                    std::span(reinterpret_cast<const std::uint8_t*>(PackagedCatalogue), std::strlen(PackagedCatalogue)));
    Server().SetAnswers(Fuzz::SplitParts({data, size}, 3));
    Platform();
    AppPathsConfig::SetConfiguredHost("http://127.0.0.1:" + std::to_string(Server().Port()) + "/");
    AppPathsConfig::Init();
    Reachability::SetOverride(true);

    GameObject* object = GameObject::Create("DataManager");
    DataManager* manager = object->AddComponent<DataManager>();
    manager->Init();

    // The packaged copy answers; the server's answers too when it reads as a catalogue.
    manager->GetImages(true, [](const ImagesInfo&) {});
    StepUntilQuiet([] { return true; });

    int answers = 0;
    manager->GetImageAsset(Entry("picture", "pictures/picture.png", false), [&answers](bool, std::shared_ptr<Texture2D>) { ++answers; });
    manager->GetImageAsset3D(Entry("model", "models/model.png", true), [&answers](bool, std::shared_ptr<CashImage3D>) { ++answers; });
    StepUntilQuiet([&answers] { return answers == 2; });
    // Pictures and models come back from the cache the second time, as the downloads were kept.
    manager->GetImageAsset(Entry("picture", "pictures/picture.png", false), [&answers](bool, std::shared_ptr<Texture2D>) { ++answers; });
    manager->GetImageAsset3D(Entry("model", "models/model.png", true), [&answers](bool, std::shared_ptr<CashImage3D>) { ++answers; });
    StepUntilQuiet([&answers] { return answers == 4; });

    Object::Destroy(object);
    Platform().Step();
    Http::CancelAll();
    return 0;
}
