-- Neovim's own LSP client against kl --lsp on the buffer being edited. What
-- the client saw goes as JSON to $LSP_FACTS; neovim then quits.
local facts = {}

local function wait(condition)
  return vim.wait(10000, condition, 20)
end

local function request(buf, method, params)
  local replies = vim.lsp.buf_request_sync(buf, method, params, 10000) or {}
  for _, reply in pairs(replies) do
    if reply.error then error(method .. ': ' .. vim.inspect(reply.error)) end
    return reply.result
  end
end

local function diagnostics(buf)
  local seen = {}
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(seen, { line = d.lnum, column = d.col, message = d.message })
  end
  table.sort(seen, function(a, b) return a.line < b.line end)
  return seen
end

local function at(row, column)
  vim.api.nvim_win_set_cursor(0, { row + 1, column })
  return vim.lsp.util.make_position_params()
end

local ok, problem = pcall(function()
  local buf = vim.api.nvim_get_current_buf()
  local client = vim.lsp.start_client({
    name = 'kl',
    cmd = { vim.env.KL_BINARY, '--lsp' },
    root_dir = vim.fn.getcwd(),
  })
  vim.lsp.buf_attach_client(buf, client)
  wait(function() return #vim.diagnostic.get(buf) >= 3 end)
  facts.diagnostics = diagnostics(buf)

  -- Behind "{HO" on the last line, as in insert mode.
  local completion = request(buf, 'textDocument/completion', {
    textDocument = vim.lsp.util.make_text_document_params(),
    position = { line = vim.api.nvim_buf_line_count(buf) - 1, character = 3 },
  })
  facts.completion = {}
  for _, item in ipairs(completion.items or completion) do
    table.insert(facts.completion, { label = item.label, detail = item.detail })
  end

  local hover = request(buf, 'textDocument/hover', at(1, 1))
  facts.hover = hover and hover.contents.value or vim.NIL

  at(2, 6)
  vim.lsp.buf.definition()
  wait(function() return vim.api.nvim_win_get_cursor(0)[1] ~= 3 end)
  local cursor = vim.api.nvim_win_get_cursor(0)
  facts.definition = { line = cursor[1] - 1, column = cursor[2] }

  vim.api.nvim_buf_set_lines(buf, 0, -1, false, vim.split(vim.env.LSP_FIXED, '\n'))
  wait(function() return #vim.diagnostic.get(buf) == 0 end)
  facts.mended = diagnostics(buf)

  vim.lsp.stop_client(client)
  facts.stopped = wait(function() return vim.lsp.client_is_stopped(client) end)
end)
if not ok then facts.problem = tostring(problem) end
local out = io.open(vim.env.LSP_FACTS, 'w')
out:write(vim.fn.json_encode(facts))
out:close()
vim.cmd('qa!')
