ardour {
  ["type"] = "dsp",
  name = "Dravenhol Test Input",
  category = "Utility",
  license = "MIT",
  author = "Dravenhol tests",
  description = [[Plays a stereo sound that the session script loads into its shared memory, at the
transport's position while it rolls, silence otherwise: Ardour cannot import a file without its GUI.]]
}

-- Shared memory: the frame count as an integer, then the frames' samples, left and right interleaved.
local capacity = 1 << 16

function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end

function dsp_init (rate)
  self:shmem():allocate(1 + 2 * capacity)
  self:shmem():clear()
end

function dsp_run (ins, outs, n_samples)
  local shm = self:shmem()
  local frames = shm:to_int(0):array()[1]
  local samples = shm:to_float(1):array()
  local left = outs[1]:array()
  local right = outs[2]:array()
  local rolling = Session:transport_rolling()
  local position = Session:transport_sample()
  for i = 1, n_samples do
    local frame = position + i - 1
    if rolling and frame >= 0 and frame < frames then
      left[i] = samples[1 + 2 * frame]
      right[i] = samples[2 + 2 * frame]
    else
      left[i] = 0
      right[i] = 0
    end
  end
end
