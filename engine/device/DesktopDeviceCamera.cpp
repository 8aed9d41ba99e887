/*
 * Finds webcams among the video nodes of a folder and streams frames from one of them through V4L2
 * buffers mapped into memory. Devices and Start both scan the nodes afresh, and the display name
 * built there is the key by which Start finds its node again. StartNode negotiates a format, maps
 * and queues the buffers, then turns streaming on. From then on frames move only when LatestFrame
 * is called: it has Poll empty the driver's queue, decode the newest picture and hand the buffers
 * back. The open descriptor marks a running camera, and Release undoes a stream from whatever
 * stage it reached.
 */
#include "engine/device/DesktopDeviceCamera.h"

#include "engine/core/Log.h"
#include "engine/device/V4l2FrameDecoder.h"

#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
// A live preview needs no more: the game pixelates it to a few dozen cells
// and keeps snapshots of at most 1024 pixels a side.
constexpr std::uint32_t WantedWidth = 640;
constexpr std::uint32_t WantedHeight = 480;
constexpr std::uint32_t BufferCount = 4;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// ioctl, again when a signal broke it off.
int Control(int fd, unsigned long request, void* argument)
{
    int result = 0;
    do {
        result = ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string ErrorText() { return std::strerror(errno); }

// Asks for format 0, 1, 2 and so on until the driver refuses an index, which is how V4L2 marks the
// end of the list.
bool HasFormat(int fd, std::uint32_t pixelFormat)
{
    v4l2_fmtdesc format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (format.index = 0; Control(fd, VIDIOC_ENUM_FMT, &format) == 0; ++format.index)
        if (format.pixelformat == pixelFormat) return true;
    return false;
}

// The node's card name when it streams video in a format we decode.
std::optional<std::string> CaptureName(int fd)
{
    v4l2_capability capability{};
    if (Control(fd, VIDIOC_QUERYCAP, &capability) != 0) return std::nullopt;
    // One device can have several nodes; device_caps describes just the opened one, where
    // capabilities covers them all. Without this choice a node that carries no video could pass
    // for a camera.
    const std::uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities;
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0) return std::nullopt;
    if (!HasFormat(fd, V4L2_PIX_FMT_YUYV) && !HasFormat(fd, V4L2_PIX_FMT_MJPEG)) return std::nullopt;
    const auto* card = reinterpret_cast<const char*>(capability.card);
    // The card name sits in a fixed-size array, so the length search is bounded by that array.
    return std::string(card, strnlen(card, sizeof capability.card));
}

// "video12" sorts after "video2".
int NodeNumber(const std::string& fileName)
{
    // The caller has checked the "video" prefix, so substr(5) is valid. "video12" goes 0, 1, 12; a
    // bare "video" or a non-digit such as in "video1a" gives -1, which leaves the node out. The
    // limit is tested before multiplying, so the number stays far below overflow.
    int number = 0;
    for (const char c : fileName.substr(5)) {
        if (c < '0' || c > '9' || number > 100000) return -1;
        number = number * 10 + (c - '0');
    }
    return fileName.size() > 5 ? number : -1;
}
}  // namespace

DesktopDeviceCamera::DesktopDeviceCamera(std::string deviceFolder) : m_deviceFolder(std::move(deviceFolder)) {}

DesktopDeviceCamera::~DesktopDeviceCamera() { Release(); }

std::vector<DesktopDeviceCamera::Node> DesktopDeviceCamera::CaptureNodes() const
{
    std::vector<std::pair<int, std::string>> candidates;
    std::error_code error;
    // With the error_code overloads a missing or unreadable folder ends the loop instead of
    // throwing, and the list holds what was found so far.
    for (std::filesystem::directory_iterator it(m_deviceFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        if (fileName.rfind("video", 0) != 0) continue;
        if (const int number = NodeNumber(fileName); number >= 0) candidates.emplace_back(number, it->path().string());
    }
    std::sort(candidates.begin(), candidates.end());

    std::vector<Node> nodes;
    for (const auto& [number, path] : candidates) {
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            Log::Info("device: camera node " + Quoted(path) + " cannot be opened (" + ErrorText() + "); it is left out");
            continue;
        }
        if (std::optional<std::string> card = CaptureName(fd)) nodes.push_back({path, *card + " (" + path + ")"});
        close(fd);
    }
    return nodes;
}

std::vector<CameraDevice> DesktopDeviceCamera::Devices() const
{
    std::vector<CameraDevice> devices;
    for (const Node& node : CaptureNodes()) devices.push_back({node.name, false});
    return devices;
}

bool DesktopDeviceCamera::Start(const std::string& deviceName)
{
    // The running camera is stopped even when the new name turns out not to exist.
    Stop();
    for (const Node& node : CaptureNodes())
        if (node.name == deviceName) return StartNode(node);
    Log::Error("device: there is no camera " + Quoted(deviceName) + " on this computer; no frames will come");
    return false;
}

bool DesktopDeviceCamera::StartNode(const Node& node)
{
    // The message is built before Release, whose own system calls could overwrite errno.
    auto fail = [this, &node](const std::string& step) {
        Log::Error("device: camera " + Quoted(node.name) + " does not start: " + step + " (" + ErrorText() +
                   "); no frames will come");
        Release();
        return false;
    };
    m_fd = open(node.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return fail("the node cannot be opened");

    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = WantedWidth;
    format.fmt.pix.height = WantedHeight;
    // YUYV is preferred; motion JPEG is the fallback, which CaptureName has already made sure of
    // for a listed node.
    format.fmt.pix.pixelformat = HasFormat(m_fd, V4L2_PIX_FMT_YUYV) ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (Control(m_fd, VIDIOC_S_FMT, &format) != 0) return fail("the picture format is refused");
    // The driver may adjust the request and writes back what it chose, so size and format are read
    // from its answer, not from the wanted values.
    m_pixelFormat = format.fmt.pix.pixelformat;
    m_width = static_cast<int>(format.fmt.pix.width);
    m_height = static_cast<int>(format.fmt.pix.height);
    m_bytesPerLine = static_cast<int>(format.fmt.pix.bytesperline);
    if (m_pixelFormat != V4L2_PIX_FMT_YUYV && m_pixelFormat != V4L2_PIX_FMT_MJPEG) {
        // The preceding ioctl succeeded, so errno is set by hand to give the message a fitting
        // reason.
        errno = EINVAL;
        return fail("the driver chose a picture format we cannot read");
    }
    // YUYV takes two bytes a pixel, so a row 640 pixels wide needs at least 1280 bytes; a smaller
    // reported stride is raised to that.
    if (m_pixelFormat == V4L2_PIX_FMT_YUYV && m_bytesPerLine < 2 * m_width) m_bytesPerLine = 2 * m_width;

    v4l2_requestbuffers request{};
    request.count = BufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Control(m_fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return fail("no frame buffers");
    // The driver may grant a different number of buffers than asked for, hence the loop over the
    // returned count.
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Control(m_fd, VIDIOC_QUERYBUF, &buffer) != 0) return fail("a frame buffer cannot be found");
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buffer.m.offset);
        if (start == MAP_FAILED) return fail("a frame buffer cannot be mapped");
        // Recorded before it is queued, so that Release unmaps it if queueing fails.
        m_buffers.push_back({start, buffer.length});
        if (Control(m_fd, VIDIOC_QBUF, &buffer) != 0) return fail("a frame buffer cannot be queued");
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(m_fd, VIDIOC_STREAMON, &type) != 0) return fail("streaming does not start");
    m_runningName = node.name;
    Log::Info("device: camera " + Quoted(node.name) + " runs at " + std::to_string(m_width) + " x " +
              std::to_string(m_height) + (m_pixelFormat == V4L2_PIX_FMT_YUYV ? " YUYV" : " MJPEG"));
    return true;
}

void DesktopDeviceCamera::Stop() { Release(); }

// Works on a half-started stream and does nothing harmful when repeated: a closed descriptor and
// an empty buffer list are skipped. It is const because Poll calls it, and it changes just the
// mutable members.
void DesktopDeviceCamera::Release() const
{
    if (m_fd >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Control(m_fd, VIDIOC_STREAMOFF, &type);
    }
    for (const Buffer& buffer : m_buffers) munmap(buffer.start, buffer.length);
    m_buffers.clear();
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    // Dropped so that a camera started later cannot hand out a picture from this one.
    m_latest.reset();
}

bool DesktopDeviceCamera::Poll() const
{
    // Holds the one buffer taken but not yet given back. With A, B and C waiting, taking B returns
    // A, taking C returns B, and C is left to decode.
    std::optional<v4l2_buffer> newest;
    for (;;) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Control(m_fd, VIDIOC_DQBUF, &buffer) != 0) {
            // The node was opened non-blocking, so EAGAIN means the queue is empty; other errors
            // end the stream.
            if (errno == EAGAIN) break;
            Log::Error("device: camera " + Quoted(m_runningName) + " stopped delivering (" + ErrorText() +
                       "); it is stopped");
            Release();
            return false;
        }
        if (newest) Control(m_fd, VIDIOC_QBUF, &*newest);   // an older frame nobody will see
        newest = buffer;
    }
    // Nothing new has come, which is no failure: the previous picture stays in m_latest and is
    // returned again.
    if (!newest) return true;
    // A frame the driver flags as damaged, or one that fails to decode, leaves the previous
    // picture in place.
    if (newest->index < m_buffers.size() && (newest->flags & V4L2_BUF_FLAG_ERROR) == 0) {
        const Buffer& mapped = m_buffers[newest->index];
        // The used part can be shorter than the buffer, and is capped at the mapped length so that
        // decoding stays inside the mapping.
        const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapped.start),
                                                  std::min<std::size_t>(newest->bytesused, mapped.length));
        std::optional<RgbaImage> image = m_pixelFormat == V4L2_PIX_FMT_YUYV
                                             ? V4l2FrameDecoder::DecodeYuyv(m_width, m_height, m_bytesPerLine, bytes)
                                             : V4l2FrameDecoder::DecodeMjpeg(bytes);
        if (image) m_latest = CameraFrame{std::move(*image), 0};
    }
    // Given back after decoding, since the driver may write into a buffer as soon as it is queued.
    Control(m_fd, VIDIOC_QBUF, &*newest);
    return true;
}

std::optional<CameraFrame> DesktopDeviceCamera::LatestFrame() const
{
    // The descriptor is tested first because Poll needs an open one. A running camera still yields
    // nullopt until its first picture has been decoded.
    if (m_fd < 0 || !Poll()) return std::nullopt;
    return m_latest;
}
